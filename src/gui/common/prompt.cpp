// Message boxes and standard dialogs behind the Prompt interface.
#include "gui/common/prompt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPrintDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include "gui/common/close_on_deactivation.h"
#include "gui/common/engine_texts.h"
#include "gui/common/safe_file.h"

namespace tavolin {

PromptIcon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return PromptIcon::Information;
    case MessageIcon::Exclamation: return PromptIcon::Exclamation;
    case MessageIcon::Critical: return PromptIcon::Critical;
    case MessageIcon::Question: return PromptIcon::Question;
    }
    // Reached only when the value is none of the enumerators.
    return PromptIcon::None;
}

namespace {

// Runs a dialog made on the heap, owned by its parent window, and marked as
// running while it does (so that no window closes under it). Should the
// parent go all the same, the dialog goes with it and the run counts as
// rejected; otherwise it is deleted here. `read` takes what the dialog holds
// before that.
template <class D, class Read>
int RunDialog(D* dialog, Read read) {
    QPointer<D> guard(dialog);
    int result = QDialog::Rejected;
    {
        RunningDialog running;
        result = dialog->exec();
    }
    if (!guard) return QDialog::Rejected;
    read(*dialog, result);
    delete dialog;
    return result;
}

}  // namespace

// Text and title are translated before `ask`, so every implementation of it receives them in the
// windows' language. The answer is dropped because Ok is the only button.
void Prompt::show(QWidget* parent, const UserMessage& message) {
    ask(parent, EngineText(message.Text), EngineText(message.Title), IconOf(message.Icon),
        PromptButtons::Ok);
}

PromptAnswer QtPrompt::ask(QWidget* parent, const QString& text, const QString& title,
                           PromptIcon icon, PromptButtons buttons) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case PromptIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box->setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box->setIcon(QMessageBox::Question); break;
    case PromptIcon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const int result = RunDialog(box, [](QMessageBox&, int) {});
    switch (result) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default: break;
    }
    if (buttons == PromptButtons::YesNo) return PromptAnswer::No;
    if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
    return PromptAnswer::Cancel;
}

// Turns description and pattern pairs into Qt's list: `Text|*.txt|All (*.*)|*.*` becomes `Text
// (*.txt);;All (*.*)`.
QString QtPrompt::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps by pairs, so a last description without a pattern is left out. A filter without any
    // bar forms no pair and is passed on as it stands.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // Qt reads the patterns from the parentheses of the description.
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            out << description;
        else
            out << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    if (out.isEmpty()) out << filter;
    return out.join(QStringLiteral(";;"));
}

QString QtPrompt::openFileName(QWidget* parent, const QString& title, const QString& filter) {
    auto* dialog = new QFileDialog(parent, title, DialogStartFolder(), QtFilter(filter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QString name;
    RunDialog(dialog, [&name](QFileDialog& d, int result) {
        if (result == QDialog::Accepted && !d.selectedFiles().isEmpty()) name = d.selectedFiles().constFirst();
    });
    // The next dialog starts here only once the command has worked with the
    // file (NoteFolderWorked): a failed export leaves no trace.
    return name;
}

QString QtPrompt::saveFileName(QWidget* parent, const QString& title, const QString& filter) {
    auto* dialog = new QFileDialog(parent, title, DialogStartFolder(), QtFilter(filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The callers ask "该文件已经存在，要覆盖吗？" themselves.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without a suffix is saved as a mechanism file, so that the
    // open dialog's filter lists it afterwards.
    // (Or as the first kind the filter offers, for other files.)
    const QString first = filter.section(QLatin1Char('|'), 1, 1);
    dialog->setDefaultSuffix(first.startsWith(QStringLiteral("*.")) ? first.mid(2)
                                                                    : QStringLiteral("KMA"));
    QString name;
    RunDialog(dialog, [&name](QFileDialog& d, int result) {
        if (result == QDialog::Accepted && !d.selectedFiles().isEmpty()) name = d.selectedFiles().constFirst();
    });
    // The next dialog starts here only once the command has worked with the
    // file (NoteFolderWorked): a failed export leaves no trace.
    return name;
}

bool QtPrompt::askText(QWidget* parent, const QString& title, const QString& label,
                       QString& value) {
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setTextValue(value);
    dialog->setTextEchoMode(QLineEdit::Normal);
    bool ok = false;
    RunDialog(dialog, [&](QInputDialog& d, int result) {
        ok = result == QDialog::Accepted;
        if (ok) value = d.textValue();
    });
    return ok;
}

bool QtPrompt::choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) {
    auto* dialog = new QPrintDialog(&printer, parent);
    dialog->setWindowTitle(title);
    bool ok = false;
    RunDialog(dialog, [&ok](QPrintDialog&, int result) { ok = result == QDialog::Accepted; });
    return ok;
}

void QtPrompt::chooseColor(QWidget* parent, Color& value) {
    auto* dialog = new QColorDialog(QColor(static_cast<QRgb>(value)), parent);
    QColor chosen;
    RunDialog(dialog, [&chosen](QColorDialog& d, int result) {
        if (result == QDialog::Accepted) chosen = d.selectedColor();
    });
    if (chosen.isValid()) value = static_cast<Color>(chosen.rgb() & 0xFFFFFFu);
}

}  // namespace tavolin
