// Message boxes and the standard file and colour dialogs, behind one small
// interface: the windows ask through it, the program answers with real modal
// dialogs (QtPrompt), a test with a script.
#pragma once

#include <QString>

#include "core/drawing/surface.h"
#include "core/model/messages.h"

class QWidget;

class QPrinter;

namespace tavolin {

enum class PromptIcon { None, Information, Question, Exclamation, Critical };
enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

class Prompt {
public:
    virtual ~Prompt() = default;

    // A modal message box; returns the button pressed (closing the box counts
    // as No for Yes/No and as Cancel for Yes/No/Cancel).
    virtual PromptAnswer ask(QWidget* parent, const QString& text, const QString& title,
                             PromptIcon icon, PromptButtons buttons) = 0;

    // File dialogs. The filter has the form "description|pattern[|...]".
    // An empty result means the user cancelled. The save dialog does not ask
    // about overwriting: its callers do.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter) = 0;

    // The colour dialog. On OK `value` becomes the chosen colour; on Cancel it
    // keeps what it held, as a colour dialog's value does between uses.
    virtual void chooseColor(QWidget* parent, Color& value) = 0;

    // A line of text, `value` proposed and, on OK, what was typed. False on
    // Cancel. A prompt that cannot ask takes the proposal.
    virtual bool askText(QWidget* parent, const QString& title, const QString& label,
                         QString& value) {
        return true;
    }

    // The print dialog: true when the user chose a printer (set up in
    // `printer`) and pressed Print. A prompt that cannot ask prints nothing.
    virtual bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) { return false; }

    // Shows a message the engine returned, with its own text, title and icon,
    // in the windows' language.
    void show(QWidget* parent, const UserMessage& message);
};

PromptIcon IconOf(MessageIcon icon);

// Real modal Qt dialogs.
class QtPrompt : public Prompt {
public:
    PromptAnswer ask(QWidget* parent, const QString& text, const QString& title, PromptIcon icon,
                     PromptButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter) override;
    void chooseColor(QWidget* parent, Color& value) override;
    bool askText(QWidget* parent, const QString& title, const QString& label,
                 QString& value) override;
    bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) override;

    // "description|pattern|..." as Qt's name filters.
    static QString QtFilter(const QString& filter);
};

}  // namespace tavolin
