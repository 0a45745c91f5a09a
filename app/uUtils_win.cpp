/*
 * Runs the toolkit's modal message dialog: one routine builds, fills and executes it, the other
 * settles a question's caption first and then goes through the same path.
 */
#include <memory>

#include "app/uUtils.h"
#include "platform/Component.h"

namespace app {

int ShowMessageDialog(const std::u16string& text, const std::u16string& caption,
                      zu::TMsgDlgButtons buttons, zu::TMsgDlgType type,
                      zu::TMsgDlgBtn defaultButton, zu::TMsgDlgBtn escapeButton, bool autoClose) {
    // The dialog has no owner, so the smart pointer releases it on every way out, through
    // Component::Free rather than delete.
    const std::unique_ptr<zu::TZuMsgDlg, void (*)(zu::TZuMsgDlg*)> dialog(
        new zu::TZuMsgDlg(nullptr), [](zu::TZuMsgDlg* d) { platform::Component::Free(d); });
    dialog->SetHTMLEnabled(zu::HasHtmlTags(text));
    dialog->SetMsgText(text);
    dialog->SetMsgCaption(caption);
    dialog->SetMsgButtons(buttons);
    dialog->SetMsgType(type);
    dialog->SetMsgDefBut(defaultButton);
    dialog->SetMsgEscBut(escapeButton);
    dialog->SetAutoClose(autoClose);
    return dialog->Execute();
}

int AskQuestion(const std::u16string& text, const std::u16string& caption,
                zu::TMsgDlgButtons buttons, zu::TMsgDlgType type, zu::TMsgDlgBtn defaultButton,
                zu::TMsgDlgBtn escapeButton) {
    // Only an empty caption is replaced; a given one is passed on untranslated.
    const std::u16string shown =
        caption.empty() ? zu::TranslateText(u"Otázka", zu::trmZuvero, u"") : caption;
    // Auto-close is off for questions.
    return ShowMessageDialog(text, shown, buttons, type, defaultButton, escapeButton, false);
}

}  // namespace app
