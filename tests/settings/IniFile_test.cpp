/*
 * Checks reading and writing single items of an INI file held as GBK bytes. Reading takes the
 * whole file and returns one value; writing takes the whole file and returns a new one in which a
 * single line, or a section header with its line, has changed. Tables cover each direction alone,
 * and the last two tests chain writes, feeding each result into the next. Comparisons are made on
 * raw bytes, so line ends, comments and lines of other programs count as well.
 */
#include "settings/IniFile.h"

#include "document/GbkCodec.h"
#include "settings/SettingsItems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names are compared as GBK bytes, so rows build them through the codec; the same names spelled in
// this UTF-8 source do not match, as the utf8-names row shows.
const QByteArray windowSize = GbkCodec::toGbk(SettingsItems::窗口大小);
const QByteArray autoWrap = GbkCodec::toGbk(SettingsItems::自动换行);
const QByteArray association = GbkCodec::toGbk(SettingsItems::文件关联);
const QByteArray currentState = GbkCodec::toGbk(SettingsItems::现行状态);

// 癆 and 癮 differ only in a trail byte that reads as 'A' or 'a' in ASCII; the trail
// byte of 昡 reads as ']'.
const QByteArray trailUpperA("\xb0\x41");
const QByteArray trailLowerA("\xb0\x61");
const QByteArray trailBracket("\x95\x5d");

// The length is passed along, so a NUL inside a value does not cut the comparison short.
std::string bytes(QByteArrayView view)
{
    return std::string(view.data(), static_cast<size_t>(view.size()));
}

// Three rounds of 0 to 255 give 768 bytes, so the sequence also runs from 255 back to 0 twice.
// Reading it must simply find nothing.
QByteArray allByteValues()
{
    QByteArray result;
    for (int round = 0; round < 3; ++round) {
        for (int value = 0; value < 256; ++value)
            result.append(static_cast<char>(value));
    }
    return result;
}

struct ReadRow {
    const char* name;
    QByteArray file;
    QByteArray section;
    QByteArray key;
    // Empty both for an item that is missing and for one without a value: readItem gives the same
    // result for the two.
    QByteArray expected;
};

TEST(IniFileTest, ReadsItems)
{
    // The lookup stays in the first section whose name matches, so a key found only in a later
    // section of that name reads as empty. Brackets are matched by character: in [\x95] the byte
    // 0x95 takes the bracket as its trail byte, and the header is never closed. A byte order mark
    // keeps the first line from being a header, so the key below it belongs to no section.
    const ReadRow rows[] = {
        {"crlf-lines", "[a]\r\nj=0\r\nk=1\r\n", "a", "k", "1"},
        {"lf-lines", "[a]\nj=0\nk=1\n", "a", "k", "1"},
        {"lone-cr-lines", "[a]\rj=0\rk=1\r", "a", "k", "1"},
        {"no-final-line-end", "[a]\r\nk=1", "a", "k", "1"},
        {"ascii-case-ignored", "[Window]\r\nSize=1\r\n", "wINDOW", "sIZE", "1"},
        {"blanks-trimmed", " \t[ a ]\t\r\n  k \t= 1 2 \t\r\n", " a", "k\t", "1 2"},
        {"gbk-names",
         "[" + autoWrap + "]\r\n" + currentState + "=\r\n[" + windowSize + "]\r\n" + currentState
             + "=432\r\n",
         windowSize, currentState, "432"},
        {"trail-byte-case-kept-in-section",
         "[" + trailLowerA + "]\r\nk=2\r\n[" + trailUpperA + "]\r\nk=1\r\n", trailUpperA, "k", "1"},
        {"trail-byte-case-kept-in-key", "[a]\r\n" + trailLowerA + "=2\r\n" + trailUpperA + "=1\r\n",
         "a", trailUpperA, "1"},
        {"trail-byte-bracket-in-section", "[" + trailBracket + "]\r\nk=1\r\n", trailBracket, "k", "1"},
        {"trail-byte-bracket-does-not-close", "[\x95]\r\nk=1\r\n", "\x95", "k", ""},
        {"first-section-wins", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", "1"},
        {"later-duplicate-section-ignored", "[a]\r\nj=1\r\n[a]\r\nk=2\r\n", "a", "k", ""},
        {"first-key-wins", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "1"},
        {"key-of-other-section", "[a]\r\nj=1\r\n[b]\r\nk=2\r\n", "a", "k", ""},
        {"key-before-first-section", "k=1\r\n[a]\r\n", "a", "k", ""},
        {"comment-is-not-a-key", "[a]\r\n;k=1\r\n  ;k=2\r\n", "a", "k", ""},
        {"later-equals-signs-in-value", "[a]\r\nk=x=y\r\n", "a", "k", "x=y"},
        {"double-quotes-removed", "[a]\r\nk= \"x y\" \r\n", "a", "k", "x y"},
        {"single-quotes-removed", "[a]\r\nk='x'\r\n", "a", "k", "x"},
        {"mismatched-quotes-kept", "[a]\r\nk=\"x'\r\n", "a", "k", "\"x'"},
        {"lone-quote-kept", "[a]\r\nk=\"\r\n", "a", "k", "\""},
        {"nul-in-value", QByteArray("[a]\r\nk=x\0y\r\n", 12), "a", "k", QByteArray("x\0y", 3)},
        {"empty-file", "", "a", "k", ""},
        {"cut-off-header", "[a", "a", "k", ""},
        {"cut-off-key", "[a]\r\nk", "a", "k", ""},
        {"utf8-bom-before-first-section", "\xef\xbb\xbf[a]\r\nk=1\r\n", "a", "k", ""},
        {"utf8-names", "[窗口大小]\r\n现行状态=1\r\n", windowSize, currentState, ""},
        {"all-byte-values", allByteValues(), "a", "k", ""},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bytes(IniFile::readItem(row.file, row.section, row.key)), bytes(row.expected));
    }
}

// Here before and after are whole files, so a row also fails when a byte outside the written item
// changes.
struct WriteRow {
    const char* name;
    QByteArray before;
    QByteArray section;
    QByteArray key;
    QByteArray value;
    QByteArray after;
};

TEST(IniFileTest, WritesItems)
{
    // Replacing keeps the indent, the key's spelling and the line end but drops blanks around the
    // equals sign: "  K = old" becomes "  K=new". A new key goes below the section's last line
    // that is neither blank nor a comment, and ends in CR LF whatever the file uses. An unfinished
    // last line is closed first, while a lone CR already counts as a line end. A value is cut at
    // its first line break, so "1\r\n[b]" stores 1 and cannot bring in a section.
    const WriteRow rows[] = {
        {"replace-keeps-other-bytes", "; c\n[a]\r\n  K = old\r\nj=2\n[b]\rk=3", "a", "k", "new",
         "; c\n[a]\r\n  K=new\r\nj=2\n[b]\rk=3"},
        {"replace-keeps-missing-final-line-end", "[a]\r\nk=1", "a", "k", "2", "[a]\r\nk=2"},
        {"replace-first-duplicate-key", "[a]\nk=1\nk=2\n", "a", "k", "9", "[a]\nk=9\nk=2\n"},
        {"replace-keeps-key-spelling", "[Win]\nSize=1\n", "wIN", "SIZE", "2", "[Win]\nSize=2\n"},
        {"new-key-after-last-key", "[a]\r\nj=1\r\n\r\n[b]\r\n", "a", "k", "2",
         "[a]\r\nj=1\r\nk=2\r\n\r\n[b]\r\n"},
        {"new-key-after-unknown-line-before-comment", "[a]\nj=1\nstray\n;c\n[b]", "a", "k", "2",
         "[a]\nj=1\nstray\nk=2\r\n;c\n[b]"},
        {"new-key-in-empty-section", "[a]\n\n[b]\n", "a", "k", "2", "[a]\nk=2\r\n\n[b]\n"},
        {"new-key-at-unfinished-end", "[a]\nj=1", "a", "k", "2", "[a]\nj=1\r\nk=2\r\n"},
        {"new-key-under-unfinished-header", "[a]", "a", "k", "2", "[a]\r\nk=2\r\n"},
        {"new-key-in-first-duplicate-section", "[a]\nj=1\n[A]\nk=1\n", "a", "k", "2",
         "[a]\nj=1\nk=2\r\n[A]\nk=1\n"},
        {"new-section-at-unfinished-end", "[a]\nj=1", "b", "k", "2", "[a]\nj=1\r\n[b]\r\nk=2\r\n"},
        {"new-section-after-lone-cr", "x\r", "b", "k", "2", "x\r[b]\r\nk=2\r\n"},
        {"new-section-after-bom-header", "\xef\xbb\xbf[a]\r\nk=1\r\n", "a", "k", "2",
         "\xef\xbb\xbf[a]\r\nk=1\r\n[a]\r\nk=2\r\n"},
        {"new-section-for-other-trail-byte-case", "[" + trailLowerA + "]\r\nk=2\r\n", trailUpperA, "k",
         "1", "[" + trailLowerA + "]\r\nk=2\r\n[" + trailUpperA + "]\r\nk=1\r\n"},
        {"names-written-trimmed", "", " a ", "\tk ", "1", "[a]\r\nk=1\r\n"},
        {"value-ends-at-line-break", "", "a", "k", "1\r\n[b]", "[a]\r\nk=1\r\n"},
        {"empty-value", "", autoWrap, currentState, "",
         "[" + autoWrap + "]\r\n" + currentState + "=\r\n"},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bytes(IniFile::writeItem(row.before, row.section, row.key, row.value)),
                  bytes(row.after));
    }
}

// The expected bytes are spelled out, checked with `iconv -t CP936`, so they pin the file
// as other programs see it.
TEST(IniFileTest, WritesTheTwoItemExampleIntoAnEmptyFile)
{
    QByteArray file = IniFile::writeItem("", windowSize, currentState, "432");
    // The second write gets the first one's result and, finding no such section, appends its own.
    file = IniFile::writeItem(file, association, currentState, "1");
    EXPECT_EQ(bytes(file), "[\xb4\xb0\xbf\xda\xb4\xf3\xd0\xa1]\r\n" // [窗口大小]
                           "\xcf\xd6\xd0\xd0\xd7\xb4\xcc\xac=432\r\n"  // 现行状态=432
                           "[\xce\xc4\xbc\xfe\xb9\xd8\xc1\xaa]\r\n" // [文件关联]
                           "\xcf\xd6\xd0\xd0\xd7\xb4\xcc\xac=1\r\n");  // 现行状态=1
}

TEST(IniFileTest, RoundTripKeepsForeignContent)
{
    struct Item {
        QByteArray section;
        QByteArray key;
        QByteArray value;
    };
    const Item writes[] = {
        {windowSize, currentState, "432"},
        {autoWrap, currentState, ""},
        {association, currentState, "1"},
        {"last", "k2", "x"},
    };
    // Mixes LF, CR LF and a lone CR and leaves the last line unfinished, so the writes below have
    // to cope with all of them in one file.
    QByteArray file = "; settings\n[Other]\nkey=value\nstray line\n[" + windowSize + "]\r\n" + currentState
                      + "=100\r\n; trailing comment\r\n[last]\rk=v";
    for (const Item& item : writes)
        file = IniFile::writeItem(file, item.section, item.key, item.value);

    // The order of the writes is not the order in the file. The 自动换行 section is appended first,
    // which closes the line k=v, and k2 is written last but lands right below k=v, because its
    // section already exists.
    EXPECT_EQ(bytes(file),
              bytes("; settings\n[Other]\nkey=value\nstray line\n[" + windowSize + "]\r\n" + currentState
                    + "=432\r\n; trailing comment\r\n[last]\rk=v\r\nk2=x\r\n[" + autoWrap + "]\r\n"
                    + currentState + "=\r\n[" + association + "]\r\n" + currentState + "=1\r\n"));
    // Beyond the written items, two that were there from the start are read back, one of them by
    // names in other letter case.
    const Item expected[] = {
        {windowSize, currentState, "432"}, {autoWrap, currentState, ""}, {association, currentState, "1"},
        {"last", "k2", "x"},               {"last", "k", "v"},           {"other", "KEY", "value"},
    };
    for (const Item& item : expected) {
        SCOPED_TRACE(bytes(item.section + "/" + item.key));
        EXPECT_EQ(bytes(IniFile::readItem(file, item.section, item.key)), bytes(item.value));
    }
}

} // namespace
