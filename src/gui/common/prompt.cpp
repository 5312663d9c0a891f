// Message boxes and standard dialogs behind the Prompt interface.
#include "gui/common/prompt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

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
    return PromptIcon::None;
}

void Prompt::show(QWidget* parent, const UserMessage& message) {
    ask(parent, EngineText(message.Text), EngineText(message.Title), IconOf(message.Icon),
        PromptButtons::Ok);
}

PromptAnswer QtPrompt::ask(QWidget* parent, const QString& text, const QString& title,
                           PromptIcon icon, PromptButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case PromptIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case PromptIcon::Information: box.setIcon(QMessageBox::Information); break;
    case PromptIcon::Question: box.setIcon(QMessageBox::Question); break;
    case PromptIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case PromptIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const int result = box.exec();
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

QString QtPrompt::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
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
    QFileDialog dialog(parent, title, DialogStartFolder(), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // The next dialog starts here only once the command has worked with the
    // file (NoteFolderWorked): a failed export leaves no trace.
    return dialog.selectedFiles().constFirst();
}

QString QtPrompt::saveFileName(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, DialogStartFolder(), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The callers ask "该文件已经存在，要覆盖吗？" themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name typed without a suffix is saved as a mechanism file, so that the
    // open dialog's filter lists it afterwards.
    // (Or as the first kind the filter offers, for other files.)
    const QString first = filter.section(QLatin1Char('|'), 1, 1);
    dialog.setDefaultSuffix(first.startsWith(QStringLiteral("*.")) ? first.mid(2)
                                                                   : QStringLiteral("KMA"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    // The next dialog starts here only once the command has worked with the
    // file (NoteFolderWorked): a failed export leaves no trace.
    return dialog.selectedFiles().constFirst();
}

bool QtPrompt::askText(QWidget* parent, const QString& title, const QString& label,
                       QString& value) {
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (ok) value = typed;
    return ok;
}

void QtPrompt::chooseColor(QWidget* parent, Color& value) {
    const QColor initial(static_cast<QRgb>(value));
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (chosen.isValid()) value = static_cast<Color>(chosen.rgb() & 0xFFFFFFu);
}

}  // namespace tavolin
