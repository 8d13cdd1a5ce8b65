#include "document/Document.h"

#include "VersionInfo.h"
#include "document/GbkCodec.h"
#include "document/RecoveryCopy.h"
#include "document/Utf8.h"
#include "document/Utf8Codec.h"
#include "platform/MessageBox.h"
#include "platform/RawByte.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
const QString programTitle = QString::fromUtf8(VersionInfo::productName);

// Eight bytes at a time, as the count is made before a large file's first screen can be shown: the high bits
// are moved to each byte's low bit and summed by one multiplication into the top byte.
qsizetype countHighBytes(QByteArrayView bytes)
{
    constexpr std::uint64_t highBits = 0x8080808080808080;
    constexpr std::uint64_t everyByte = 0x0101010101010101;
    qsizetype count = 0;
    qsizetype index = 0;
    for (; index + 8 <= bytes.size(); index += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + index, sizeof word);
        count += static_cast<qsizetype>((((word & highBits) >> 7) * everyByte) >> 56);
    }
    for (; index < bytes.size(); ++index)
        count += (bytes[index] & 0x80) != 0 ? 1 : 0;
    return count;
}

// Enough room for the decoded text in most files, so the edit box need not grow while loading:
// a two-byte GBK, Big5 or UTF-16 character becomes three bytes of UTF-8, anything else about as many as it
// has.
qsizetype utf8SizeHint(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::GBK:
    case TextEncoding::Big5:
        return bytes.size() + countHighBytes(bytes) / 2;
    case TextEncoding::UTF16LE:
    case TextEncoding::UTF16BE:
    case TextEncoding::UTF16LEWithBom:
    case TextEncoding::UTF16BEWithBom:
        return bytes.size() + bytes.size() / 2;
    default:
        return bytes.size();
    }
}

// The encoding as the 转换编码 menu names it.
QString nameOf(TextEncoding encoding)
{
    switch (GbkCodec::unmarked(encoding)) {
    case TextEncoding::GBK:
        return QStringLiteral("GBK");
    case TextEncoding::UTF16LE:
        return QStringLiteral("UTF-16LE");
    case TextEncoding::UTF16BE:
        return QStringLiteral("UTF-16BE");
    case TextEncoding::Big5:
        return QStringLiteral("Big5");
    default:
        return QStringLiteral("UTF-8");
    }
}

// Where the character at byte at of utf8 is, as the user finds it: its line, and its place in that line,
// both counted from 1. A line ends at CR LF, LF or a lone CR, as in the edit box; a raw byte is one character.
QString placeOf(QByteArrayView utf8, qsizetype at)
{
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < at; ++index) {
        const char byte = utf8[index];
        if (byte == '\n' || (byte == '\r' && (index + 1 == utf8.size() || utf8[index + 1] != '\n'))) {
            ++line;
            lineStart = index + 1;
        }
    }
    // Every byte of UTF-8 but a continuation byte starts a character.
    const qsizetype column = 1 + std::count_if(utf8.begin() + lineStart, utf8.begin() + at,
                                               [](char byte) { return (uchar(byte) & 0xC0) != 0x80; });
    return QStringLiteral("文本第 %1 行第 %2 个字符").arg(line).arg(column);
}

// Why a text cannot go out in the encoding, naming the character that stops it and where it is, with what
// the user does about it before trying again; nothing when the encoding holds the whole text.
std::optional<QString> cannotHoldMessage(QByteArrayView utf8, TextEncoding encoding, const QString& tryAgain)
{
    const qsizetype at = GbkCodec::unencodableAt(utf8, encoding);
    if (at < 0)
        return std::nullopt;
    const auto* const character = reinterpret_cast<const uchar*>(utf8.data()) + at;
    const auto* const end = reinterpret_cast<const uchar*>(utf8.data()) + utf8.size();
    if (RawByte::startsAt(character, end)) {
        // As the edit box shows it.
        const QString shown = QString::number(RawByte::byteAt(character), 16).toUpper().rightJustified(2, u'0');
        return QStringLiteral("%1处有无法用 %2 保存的原始字节 x%3。请先删除这个字节，再%4。")
            .arg(placeOf(utf8, at), nameOf(encoding), shown, tryAgain);
    }
    // Only Big5 lacks characters: the others hold every one.
    char32_t codePoint = 0;
    const int length = *character < 0x80 ? 1 : Utf8::sequence(character, end, codePoint);
    const QString shown = QString::fromUtf8(utf8.sliced(at, std::max(length, 1)));
    return QStringLiteral("%1“%2”无法用 %3 编码保存。请先用“转换编码”改为 GBK 或 UTF-8，再%4。")
        .arg(placeOf(utf8, at), shown, nameOf(encoding), tryAgain);
}
} // namespace

Document::Document(PlatformServices& platform)
    : m_gui(platform.gui)
    , m_system(platform.system)
{
}

void Document::setCurrentFile(const QString& fileName)
{
    m_currentFileName = fileName;
    if (!fileName.isEmpty()) {
        m_shownFilePath = fileName;
        showTitleFor(fileName);
    }
}

void Document::reportSaveFailure(FileError error)
{
    QString text = QStringLiteral("保存文件失败！");
    if (error == FileError::NotEncodable) {
        if (const std::optional<QString> message =
                cannotHoldMessage(m_gui.editorText(), m_encoding, QStringLiteral("保存")))
            text = *message;
    }
    m_reportingSaveFailure = true;
    m_gui.messageBox(text, MessageBoxKinds::OkStop, errorBoxTitle);
    m_reportingSaveFailure = false;
}

void Document::showTitleFor(const QString& path)
{
    m_gui.setWindowTitle(programTitle + QStringLiteral(" - ") + path);
}

bool Document::IsTextModified() const
{
    return m_gui.isEditorModified();
}

void Document::ClearModifiedFlag()
{
    m_gui.setEditorUnmodified();
}

bool Document::LoadTextFile(const QString& path)
{
    if (const OpenFailure failure = showFile(path); failure.failed()) {
        forgetFailedFile(path, failure);
        return false;
    }
    setCurrentFile(path);
    return true;
}

SaveOutcome Document::SaveTextFile(const QString& path, PathGiven pathGiven)
{
    QString target = pathGiven == PathGiven::Yes ? path : m_currentFileName;
    if (target.isEmpty()) {
        if (!m_gui.runFileDialog(FileDialogKind::Save, QStringLiteral("请输入欲保存到的文本文件名：")))
            return SaveOutcome::Cancelled;
        target = m_gui.dialogFileName();
    }
    if (const FileError error = writeText(target); error != FileError::None) {
        reportSaveFailure(error);
        return SaveOutcome::Failed;
    }
    setCurrentFile(target);
    return SaveOutcome::Saved;
}

void Document::showCommandLineFile(const QString& path)
{
    // Left naming a file opened earlier, CurrentFileName would let Save and autosave write this text
    // over that file.
    setCurrentFile({});
    if (const OpenFailure failure = showFile(path); failure.failed()) {
        forgetFailedFile(path, failure);
        return;
    }
    m_shownFilePath = path;
    m_gui.setDialogFileName(path);
}

void Document::forgetFailedFile(const QString& path, const OpenFailure& failure)
{
    newText();
    m_gui.setWindowTitle(programTitle);
    m_gui.setDialogFolderOf(path);
    reportOpenFailure(failure);
}

void Document::reportOpenFailure(const OpenFailure& failure)
{
    m_gui.messageBox(failure.message(), MessageBoxKinds::OkStop, errorBoxTitle);
}

void Document::newText()
{
    m_gui.beginEditorLoad(0);
    m_gui.endEditorLoad();
    m_encoding = TextEncoding::GBK;
    m_shownFilePath.clear();
    setCurrentFile({});
}

FileError Document::resaveTextFile()
{
    return writeText(m_currentFileName);
}

FileError Document::reloadTextFile()
{
    // Read as the encoding in use, which may be one the user chose over the detected one.
    return showFile(m_currentFileName, m_encoding).error;
}

void Document::showRecoveredText(const RecoveryCopy& copy)
{
    m_gui.beginEditorLoad(copy.text.size());
    // A copy left by an earlier version holds raw bytes as they are.
    Utf8Codec::markInvalidBytes(copy.text, [this](QByteArrayView piece) { m_gui.appendEditorText(piece); });
    m_gui.endEditorLoad();
    m_gui.markEditorModified();
    m_encoding = copy.encoding;
    // The user took this text over whatever the file holds now; a later change to the file is another's.
    m_fileIdentity = m_system.fileIdentity(copy.filePath);
    setCurrentFile(copy.filePath);
    if (!copy.filePath.isEmpty())
        m_gui.setDialogFileName(copy.filePath);
}

bool Document::reloadWithEncoding(TextEncoding encoding)
{
    const OpenFailure failure = showFile(m_shownFilePath, encoding);
    if (!failure.failed())
        return true;
    reportOpenFailure(failure);
    return false;
}

void Document::convertEncoding(TextEncoding encoding)
{
    // Refused before anything changes, so the text stays in its own encoding, as modified as it was.
    if (const std::optional<QString> message =
            cannotHoldMessage(m_gui.editorText(), encoding, QStringLiteral("转换编码"))) {
        m_gui.messageBox(*message, MessageBoxKinds::OkStop, errorBoxTitle);
        return;
    }
    m_encoding = encoding;
    m_gui.markEditorModified();
}

OpenFailure Document::showFile(const QString& path, std::optional<TextEncoding> readAs)
{
    // Only a regular file is read, and none with more bytes than the edit box holds; either could
    // otherwise hang the window or exhaust memory.
    const qsizetype capacity = m_gui.editorCapacity();
    // Looked at before the read: a write that lands while the file is read then shows as a change.
    const std::optional<FileIdentity> identity = m_system.fileIdentity(path);
    const FileReadResult file = m_system.readFile(path, capacity);
    if (file.error == FileError::TooLarge)
        return {FileError::TooLarge, identity ? qsizetype(identity->size) : 0, 0, capacity};
    if (file.error != FileError::None)
        return {file.error};
    const TextEncoding encoding = readAs ? GbkCodec::formOf(file.bytes, *readAs) : GbkCodec::detect(file.bytes);
    // Decoding can make four bytes of one, so a file of more than a quarter of the capacity is measured.
    if (file.bytes.size() > capacity / 4) {
        if (const qsizetype textBytes = GbkCodec::decodedSize(file.bytes, encoding); textBytes > capacity)
            return {FileError::TooLarge, file.bytes.size(), textBytes, capacity};
    }
    m_encoding = encoding;
    // Titled before the text goes in, so that a large file's first screen, shown while the rest goes in,
    // is shown under its name.
    showTitleFor(path);
    // The decoded pieces go straight into the edit box, so a large file is never held twice as UTF-8.
    m_gui.beginEditorLoad(std::min(utf8SizeHint(file.bytes, encoding), capacity));
    GbkCodec::decode(file.bytes, encoding, [this](QByteArrayView piece) { m_gui.appendEditorText(piece); });
    m_gui.endEditorLoad();
    m_fileIdentity = identity;
    return {};
}

FileError Document::writeText(const QString& path)
{
    // A text the file would not give back is not written at all, so the file keeps its bytes: Big5's encoder
    // would stop part way, and a raw byte may read back as another character, or shift all of UTF-16 after it.
    // Converting checks this too, but a raw byte can come later, pasted or brought next to another.
    if (GbkCodec::unencodableAt(m_gui.editorText(), m_encoding) >= 0)
        return FileError::NotEncodable;
    // The codec hands its bytes to the file as it makes them, so the text is never held twice.
    const FileError error = m_system.writeFile(
        path, [this](const ByteSink& file) { GbkCodec::encode(m_gui.editorText(), m_encoding, file); });
    // Only a file known to be written makes the text unmodified; otherwise the close check must still ask.
    if (error == FileError::None) {
        ClearModifiedFlag();
        // Looked at after the write, so the program's own write is never taken for another's.
        m_fileIdentity = m_system.fileIdentity(path);
    }
    return error;
}
