#include "document/Document.h"

#include "VersionInfo.h"
#include "document/GbkCodec.h"
#include "document/RecoveryCopy.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace {
const QString programTitle = QString::fromUtf8(VersionInfo::productName);

// Enough room for the decoded text in most files, so the edit box need not grow while loading:
// a two-byte GBK character becomes three bytes of UTF-8, anything else about as many as it has.
qsizetype utf8SizeHint(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding != TextEncoding::GBK)
        return bytes.size();
    const auto highBytes = std::count_if(bytes.begin(), bytes.end(), [](char byte) { return (byte & 0x80) != 0; });
    return bytes.size() + highBytes / 2;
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
    if (!fileName.isEmpty())
        showTitleFor(fileName);
}

void Document::reportSaveFailure()
{
    m_gui.messageBox(QStringLiteral("保存文件失败！"), MessageBoxKinds::OkStop, errorBoxTitle);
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
    if (showFile(path) != FileError::None) {
        newText();
        m_gui.setWindowTitle(programTitle);
        m_gui.messageBox(QStringLiteral("打开文件失败！"), MessageBoxKinds::OkStop, errorBoxTitle);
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
    if (writeText(target) != FileError::None) {
        reportSaveFailure();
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
    if (showFile(path) != FileError::None)
        newText();
    showTitleFor(path);
    m_gui.setDialogFileName(path);
}

void Document::newText()
{
    m_gui.beginEditorLoad(0);
    m_gui.endEditorLoad();
    m_encoding = TextEncoding::GBK;
    setCurrentFile({});
}

FileError Document::resaveTextFile()
{
    return writeText(m_currentFileName);
}

void Document::showRecoveredText(const RecoveryCopy& copy)
{
    m_gui.beginEditorLoad(copy.text.size());
    m_gui.appendEditorText(copy.text);
    m_gui.endEditorLoad();
    m_gui.markEditorModified();
    m_encoding = copy.encoding;
    setCurrentFile(copy.filePath);
    if (!copy.filePath.isEmpty())
        m_gui.setDialogFileName(copy.filePath);
}

FileError Document::showFile(const QString& path)
{
    // Only a regular file is read, and none with more bytes than the edit box holds; either could
    // otherwise hang the window or exhaust memory.
    const qsizetype capacity = m_gui.editorCapacity();
    const FileReadResult file = m_system.readFile(path, capacity);
    if (file.error != FileError::None)
        return file.error;
    const TextEncoding encoding = GbkCodec::detect(file.bytes);
    // Decoding can triple a file, so a file of more than a third of the capacity is measured as text.
    if (file.bytes.size() > capacity / 3 && GbkCodec::decodedSize(file.bytes, encoding) > capacity)
        return FileError::TooLarge;
    m_encoding = encoding;
    // The decoded pieces go straight into the edit box, so a large file is never held twice as UTF-8.
    m_gui.beginEditorLoad(std::min(utf8SizeHint(file.bytes, encoding), capacity));
    GbkCodec::decode(file.bytes, encoding, [this](QByteArrayView piece) { m_gui.appendEditorText(piece); });
    m_gui.endEditorLoad();
    return FileError::None;
}

FileError Document::writeText(const QString& path)
{
    // The codec hands its bytes to the file as it makes them, so the text is never held twice.
    const FileError error = m_system.writeFile(
        path, [this](const ByteSink& file) { GbkCodec::encode(m_gui.editorText(), m_encoding, file); });
    // Only a file known to be written makes the text unmodified; otherwise the close check must still ask.
    if (error == FileError::None)
        ClearModifiedFlag();
    return error;
}
