# The program's identity, in one place: the version comes from project(), the rest is here.
set(VANTELLO_PRODUCT_NAME "Vantello")
set(VANTELLO_FILE_DESCRIPTION "文本编辑器")
set(VANTELLO_COMMENT "一款编辑简单文本的高级软件。")
set(VANTELLO_AUTHOR "Vantello 开发者")
set(VANTELLO_AUTHOR_EN "the Vantello developers")
# Where the About box sends the user; the settings file may override it.
set(VANTELLO_DEFAULT_FORUM_ADDRESS "https://vantello.org/forum")

configure_file(${PROJECT_SOURCE_DIR}/app/VersionInfo.h.in ${PROJECT_BINARY_DIR}/generated/VersionInfo.h @ONLY)
