// A prompt that answers from a script and keeps a transcript of what was
// asked, so GUI tests can answer Yes / No / Cancel without a modal loop.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "gui/common/prompt.h"

namespace tavolin::testing {

class ScriptedPrompt : public Prompt {
public:
    struct Asked {
        QString title;
        QString text;
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
    };

    // Answers for message boxes, file names for file dialogs (empty = Cancel),
    // colours for the colour dialog (a negative value = Cancel).
    std::deque<PromptAnswer> answers;
    std::deque<QString> fileNames;
    std::deque<long long> colours;
    std::deque<QString> texts;  // typed lines; none left: the proposal taken

    std::vector<Asked> asked;        // every message box, in order
    QStringList dialogs;             // "open:<title>", "save:<title>", "colour"
    QStringList filters;             // the filter of each file dialog
    int unscripted = 0;              // questions asked with nothing left to answer

    // "title|text" of every message box, in order.
    QStringList transcript() const;
    void clear();

    PromptAnswer ask(QWidget* parent, const QString& text, const QString& title, PromptIcon icon,
                     PromptButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter) override;
    void chooseColor(QWidget* parent, Color& value) override;
    bool askText(QWidget* parent, const QString& title, const QString& label,
                 QString& value) override;

private:
    // A file dialog: recorded as `dialog` with its filter, answered with the
    // next scripted file name (none left: Cancel, an empty name).
    QString fileDialog(const QString& dialog, const QString& filter);
};

}  // namespace tavolin::testing
