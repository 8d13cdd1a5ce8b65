#include "document/RecoveryCopy.h"
#include "platform/qt/EditBox.h"
#include "platform/qt/GuardedApplication.h"
#include "tests/platform/qt/ProgramOnQt.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <new>
#include <stdexcept>

namespace {

// Throws out of its event, as Scintilla throws on a broken invariant or an allocation on a lack of memory.
class Thrower : public QObject {
public:
    enum class Kind { RuntimeError, BadAlloc };
    explicit Thrower(Kind kind)
        : m_kind(kind)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        if (m_kind == Kind::BadAlloc)
            throw std::bad_alloc();
        throw std::runtime_error("CellBuffer::PerformUndoStep: deletion must be less than document length");
    }

private:
    Kind m_kind;
};

QStringList recoveryCopies()
{
    const QDir folder(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/vantello/recovery"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.copy")}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

QStringList visibleNotes()
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible())
            texts << box->text();
    }
    return texts;
}

} // namespace

// An exception out of an event stops there: the program goes on, the unsaved text is in its recovery copy
// at once, and the user is told, once however many follow.
TEST(Faults, AnExceptionInAnEventKeepsTheTextAndTheProgram)
{
    for (const Thrower::Kind kind : {Thrower::Kind::RuntimeError, Thrower::Kind::BadAlloc}) {
        SCOPED_TRACE(kind == Thrower::Kind::BadAlloc ? "bad-alloc" : "runtime-error");
        ProgramOnQt app;
        auto* application = static_cast<GuardedApplication*>(QApplication::instance());
        application->setFaultHandler([&app](const QString& what) { app.program.onFault(what); });
        EditBox* box = app.gui.window().editBox();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("unsaved"));
        ASSERT_TRUE(app.gui.isEditorModified());

        Thrower thrower(kind);
        for (int fault = 0; fault < 2; ++fault) {
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
            QCoreApplication::sendPostedEvents(&thrower);
        }
        app.system.finishBackgroundWork();
        QApplication::processEvents();

        const QStringList copies = recoveryCopies();
        ASSERT_EQ(copies.size(), 1);
        QFile file(copies.constFirst());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<RecoveryCopy> copy = RecoveryCopy::fromBytes(file.readAll());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->text, "unsaved");
        const QStringList notes = visibleNotes();
        ASSERT_EQ(notes.size(), 1);
        EXPECT_TRUE(notes.constFirst().startsWith(QStringLiteral("程序内部出错"))) << notes.constFirst().toStdString();

        // Typing goes on as before.
        QTest::keyClicks(box, QStringLiteral("!"));
        EXPECT_EQ(box->textView(), "unsaved!");

        application->setFaultHandler({});
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(window) != nullptr)
                delete window;
        }
        // The copy goes with the text, so the next row starts with none.
        app.gui.setEditorUnmodified();
        app.program.onEditTextChanged();
        app.system.finishBackgroundWork();
    }
}
