#pragma once

#include "document/OpenFailure.h"
#include "document/TextEncoding.h"
#include "platform/FileError.h"
#include "platform/FileIdentity.h"
#include "platform/PlatformServices.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct RecoveryCopy;

// Whether SaveTextFile was handed the target, or should use CurrentFileName (asking when there is none).
enum class PathGiven { No, Yes };
enum class SaveOutcome { Saved, Cancelled, Failed };

// The document: the edit box's text, the file it belongs to (CurrentFileName), its encoding, the modified
// flag and the window title. Loading and saving convert between the file's bytes and the edit box's UTF-8
// once, losslessly, so a file opened and saved unedited keeps every byte.
//
// CurrentFileName names the file whose text is on screen, or is empty; Save and autosave write only to it.
class Document {
public:
    explicit Document(PlatformServices& platform);

    bool IsTextModified() const;
    void ClearModifiedFlag();
    bool LoadTextFile(const QString& path);
    SaveOutcome SaveTextFile(const QString& path, PathGiven pathGiven);
    // The command-line file: its text, and its path in the title and the file dialog. CurrentFileName is
    // emptied, so the next save asks where to and autosave has no file to write. A file that cannot be
    // shown is reported, and left as a failed load leaves it.
    void showCommandLineFile(const QString& path);
    // An empty, unmodified GBK text that belongs to no file. The title is left as it was.
    void newText();
    // Writes the text to CurrentFileName with no dialog and no message. The modified flag is
    // cleared only when the file was written.
    FileError resaveTextFile();
    // Reads CurrentFileName again, as a load does, for a file another program changed. When it cannot
    // be read the text stays as it was.
    FileError reloadTextFile();
    // The one message for a save that did not happen, whether asked for or automatic. For a text the
    // encoding cannot give back, it names the first character or raw byte in the way, with its line and place.
    void reportSaveFailure(FileError error);
    // True while that message waits for its answer. Timers still fire under it; a save they ask for
    // meanwhile must wait for the answer, or a second message would open over the first.
    bool isReportingSaveFailure() const { return m_reportingSaveFailure; }
    // Text brought back from a recovery copy: marked modified, and when it belonged to a file,
    // CurrentFileName, the title and the file dialog name that file, so a save goes back to it.
    void showRecoveredText(const RecoveryCopy& copy);
    // The bytes of the file on screen read again as the given encoding, with its byte order mark where the
    // file has one. CurrentFileName and the title stay. False, with the failure shown, when it cannot be read;
    // the text then stays as it was.
    bool reloadWithEncoding(TextEncoding encoding);
    // The next save writes the text in the given encoding; until then the text is marked modified. A text
    // the encoding would not give back is refused with a message saying what stops it and where, and nothing
    // changes: UTF-16 cannot hold most raw bytes, and in GBK or UTF-8 one may join its neighbour.
    void convertEncoding(TextEncoding encoding);

    const QString& currentFileName() const { return m_currentFileName; }
    // The file whose bytes are on screen: CurrentFileName, or the command-line file, which has none.
    const QString& shownFilePath() const { return m_shownFilePath; }
    TextEncoding encoding() const { return m_encoding; }
    // The file as it was when the text was last read from it or written to it; nothing when there was
    // no file. A file that differs from it was changed by someone else since.
    const std::optional<FileIdentity>& fileIdentity() const { return m_fileIdentity; }

private:
    // The one place CurrentFileName changes. As in Qt's Application example, the title follows: a named
    // file is shown there. Without a name the title stays as it was, as New has always left it.
    void setCurrentFile(const QString& fileName);
    void showTitleFor(const QString& path);
    // Puts the file's text in the edit box, read as the encoding given or else as the one it is detected
    // to be, under a title that names it, or leaves the edit box and the title as they were and says why not.
    OpenFailure showFile(const QString& path, std::optional<TextEncoding> readAs = std::nullopt);
    // A file that could not be opened leaves nothing that names it: the text is empty and belongs to no
    // file, the title is bare, and the next file dialog starts in the file's folder but not on its name,
    // so no save reaches that file unless the user picks it again. Then the user is told why.
    void forgetFailedFile(const QString& path, const OpenFailure& failure);
    void reportOpenFailure(const OpenFailure& failure);
    FileError writeText(const QString& path);

    GuiRuntime& m_gui;
    SystemServices& m_system;
    QString m_currentFileName;
    QString m_shownFilePath;
    TextEncoding m_encoding = TextEncoding::GBK;
    std::optional<FileIdentity> m_fileIdentity;
    bool m_reportingSaveFailure = false;
};
