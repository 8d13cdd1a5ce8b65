#pragma once

#include "document/TextEncoding.h"
#include "platform/GuiRuntime.h"

#include <QString>
#include <vector>

class Document;

// The edit box menu's two encoding submenus: reading the file on screen again as another encoding, and
// converting the text to another encoding for the next save.
namespace EncodingMenus {
struct Item {
    QString caption;
    TextEncoding encoding;
};

const std::vector<Item>& reopenItems();
const std::vector<Item>& convertItems();
// The caption of the item that does the given thing, for the command map.
QString reopenItem(TextEncoding encoding);
QString convertItem(TextEncoding encoding);
// Checks the document's encoding in both submenus; the file can be read again only where there is one.
void showState(GuiRuntime& gui, const Document& document);
} // namespace EncodingMenus
