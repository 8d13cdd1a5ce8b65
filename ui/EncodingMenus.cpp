#include "ui/EncodingMenus.h"

#include "document/Document.h"
#include "document/GbkCodec.h"

#include <algorithm>

namespace EncodingMenus {
namespace {
const QString reopenMenu = QStringLiteral("以其他编码重新打开/");
const QString convertMenu = QStringLiteral("转换编码/");

std::vector<Item> itemsIn(const QString& menu, const std::vector<Item>& items)
{
    std::vector<Item> named;
    for (const Item& item : items)
        named.push_back({menu + item.caption, item.encoding});
    return named;
}

QString captionOf(const std::vector<Item>& items, TextEncoding encoding)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [encoding](const Item& item) { return item.encoding == encoding; });
    return found == items.end() ? QString() : found->caption;
}
} // namespace

const std::vector<Item>& reopenItems()
{
    // Reading keeps a byte order mark the file has, so each item stands for both forms.
    static const std::vector<Item> items = itemsIn(reopenMenu, {
        {QStringLiteral("GBK (GB18030)"), TextEncoding::GBK},
        {QStringLiteral("UTF-8"), TextEncoding::UTF8},
        {QStringLiteral("UTF-16LE"), TextEncoding::UTF16LE},
        {QStringLiteral("UTF-16BE"), TextEncoding::UTF16BE},
        {QStringLiteral("Big5"), TextEncoding::Big5},
    });
    return items;
}

const std::vector<Item>& convertItems()
{
    // UTF-16 is written with its byte order mark, as Notepad writes it, so that it is read back as UTF-16.
    // "带有 BOM 的 UTF-8" is Notepad's own name for UTF-8 with the mark.
    static const std::vector<Item> items = itemsIn(convertMenu, {
        {QStringLiteral("GBK (GB18030)"), TextEncoding::GBK},
        {QStringLiteral("UTF-8"), TextEncoding::UTF8},
        {QStringLiteral("带有 BOM 的 UTF-8"), TextEncoding::UTF8WithBom},
        {QStringLiteral("UTF-16LE"), TextEncoding::UTF16LEWithBom},
        {QStringLiteral("UTF-16BE"), TextEncoding::UTF16BEWithBom},
    });
    return items;
}

QString reopenItem(TextEncoding encoding)
{
    return captionOf(reopenItems(), encoding);
}

QString convertItem(TextEncoding encoding)
{
    return captionOf(convertItems(), encoding);
}

void showState(GuiRuntime& gui, const Document& document)
{
    const TextEncoding current = document.encoding();
    const bool fileOnScreen = !document.shownFilePath().isEmpty();
    for (const Item& item : reopenItems())
        gui.setPopupItemState(item.caption, {fileOnScreen, item.encoding == GbkCodec::unmarked(current)});
    // UTF-16 without its mark is checked under the item that writes it with one.
    for (const Item& item : convertItems()) {
        const bool checked = item.encoding == current
                             || (GbkCodec::unmarked(item.encoding) != TextEncoding::UTF8
                                 && GbkCodec::unmarked(item.encoding) == GbkCodec::unmarked(current));
        gui.setPopupItemState(item.caption, {true, checked});
    }
}
} // namespace EncodingMenus
