// The files' 8-bit texts as the windows show them, and their bytes kept beside the text.
#include "gui/toolkit/LocalText.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace tessaly::gui;

namespace {

TEST(LocalText, ListItemsAndEditsGiveTheirBytesBack) {
  // Both show as "Höhe"; each entry gives its own bytes back.
  EXPECT_EQ(FromLocal("H\xF6he"), QString::fromUtf8("H\xC3\xB6he"));
  QListWidget list;
  list.addItem(LocalItem("H\xF6he"));
  list.addItem(LocalItem("H\xC3\xB6he"));
  EXPECT_EQ(list.item(0)->text(), list.item(1)->text());
  EXPECT_EQ(ItemBytes(list.item(0)), "H\xF6he");
  EXPECT_EQ(ItemBytes(list.item(1)), "H\xC3\xB6he");
  QListWidgetItem typed("typed \xC3\xA4");
  EXPECT_EQ(ItemBytes(&typed), "typed \xC3\xA4");

  QLineEdit edit;
  SetLocalText(&edit, "H\xF6he");
  EXPECT_EQ(LocalText(&edit), "H\xF6he");
  edit.setText(edit.text() + "n"); // typed: the text as UTF-8
  EXPECT_EQ(LocalText(&edit), "H\xC3\xB6hen");

  ShownTexts shown;
  shown.Remember(FromLocal("Y = H\xF6he"), "Y = H\xF6he");
  EXPECT_EQ(shown.Bytes(FromLocal("Y = H\xF6he")), "Y = H\xF6he");
  EXPECT_EQ(shown.Bytes(QString::fromUtf8("Y = \xC3\xA4")), "Y = \xC3\xA4");
}

} // namespace
