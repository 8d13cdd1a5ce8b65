#include "platform/qt/GoToLineDialog.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

// A number past the last line is not dropped without a word: the dialog says how many lines there are
// and stays, and a number inside them is then taken.
TEST(GoToLineDialog, ANumberPastTheLastLineIsRefusedWithTheRange)
{
    GoToLineDialog dialog(3, 8, nullptr);
    dialog.show();
    auto* number = dialog.findChild<QSpinBox*>();
    ASSERT_NE(number, nullptr);
    auto* said = dialog.findChild<QLabel*>(QStringLiteral("行号超出范围"));
    ASSERT_NE(said, nullptr);
    EXPECT_FALSE(said->isVisible());

    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("99"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(said->isVisible());
    EXPECT_EQ(said->text().toStdString(), "行号超过了总行数：本文共 8 行，请输入 1 到 8 之间的数。");

    QTest::keyClicks(number, QStringLiteral("8"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.line(), 8);
}
