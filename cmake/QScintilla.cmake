# QScintilla is built from the copy under third_party/, which the project owns and changes where
# measurements call for it (third_party/qscintilla/CHANGES.md). QScintilla::QScintilla names that library.
add_subdirectory(${PROJECT_SOURCE_DIR}/third_party/qscintilla ${PROJECT_BINARY_DIR}/third_party/qscintilla)
