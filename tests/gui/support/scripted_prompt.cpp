/*
 * Answers questions from queues filled by the test and records each one, so no box or dialog is
 * shown. Every call logs first and then takes the front entry of its queue, so the log is complete
 * even when the script runs out. Message boxes go to one log, the other dialogs to another.
 */
#include "scripted_prompt.h"

namespace tavolin::testing {

QStringList ScriptedPrompt::transcript() const {
    QStringList out;
    for (const Asked& a : asked) out << a.title + QLatin1Char('|') + a.text;
    return out;
}

// Drops unused answers along with the records, so a new script has to be queued after this call.
void ScriptedPrompt::clear() {
    answers.clear();
    fileNames.clear();
    colours.clear();
    texts.clear();
    asked.clear();
    dialogs.clear();
    filters.clear();
    unscripted = 0;
}

PromptAnswer ScriptedPrompt::ask(QWidget*, const QString& text, const QString& title,
                                 PromptIcon icon, PromptButtons buttons) {
    asked.push_back(Asked{title, text, icon, buttons});
    // A box with only OK uses up no scripted answer and never counts as unscripted.
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    if (answers.empty()) {
        ++unscripted;
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
    const PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedPrompt::fileDialog(const QString& dialog, const QString& filter) {
    dialogs << dialog;
    filters << filter;
    if (fileNames.empty()) {
        ++unscripted;
        return QString();
    }
    const QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedPrompt::openFileName(QWidget*, const QString& title, const QString& filter) {
    return fileDialog(QStringLiteral("open:") + title, filter);
}

QString ScriptedPrompt::saveFileName(QWidget*, const QString& title, const QString& filter) {
    return fileDialog(QStringLiteral("save:") + title, filter);
}

void ScriptedPrompt::chooseColor(QWidget*, Color& value) {
    dialogs << QStringLiteral("colour");
    if (colours.empty()) {
        ++unscripted;
        return;
    }
    const long long c = colours.front();
    colours.pop_front();
    // On a negative entry the caller's colour stays as it was.
    if (c >= 0) value = static_cast<Color>(c);
}

// A text line: recorded as "text:<title>"; an empty scripted line is Cancel.
bool ScriptedPrompt::askText(QWidget*, const QString& title, const QString&, QString& value) {
    dialogs << QStringLiteral("text:") + title;
    // An empty queue accepts the proposal in `value` and, unlike the other questions, leaves
    // `unscripted` alone.
    if (texts.empty()) return true;
    const QString typed = texts.front();
    texts.pop_front();
    if (typed.isEmpty()) return false;
    value = typed;
    return true;
}

}  // namespace tavolin::testing
