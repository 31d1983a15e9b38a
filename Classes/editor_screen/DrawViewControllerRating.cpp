// The editor's rating request: the reward of a user's first publish, once closed, asks for a rating
// in the store, for feedback, or lets the user decline.
#include "core/Localization.h"
#include "editor_screen/DrawViewController.h"
#include "foundation/KXConstants.h"
#include "ui/Screen.h"
#include "uikit/KXModalHost.h"
#include "uikit/KXPlainButton.h"
#include "uikit/KXPopupView.h"
#include "uikit/KXUtilUI.h"

// Builds the popup and its three buttons only on the first call; each later call shows the same
// popup again.
void DrawViewController::setUpAPPStoreOrFeedBackPopView() {
    if (!m_ratingPopup) {
        struct Choice {
            const char* title;
            const char* name;
        };
        static constexpr Choice kRatingChoices[] = {{KX_TEXT("给个好评"), "ratingRateButton"},
                                                    {KX_TEXT("我要吐槽"), "ratingFeedbackButton"},
                                                    {KX_TEXT("残忍拒绝"), "ratingDeclineButton"}};
        QList<QAbstractButton*> buttons;
        // The buttons span the screen width less 160 points, so a 375-wide screen gives 215-by-36
        // buttons.
        const double width = Screen::size().width() - 160;
        for (int i = 0; i < 3; ++i) {
            auto* button = new KXPlainButton(KXLocalizedString(kRatingChoices[i].title));
            button->setObjectName(QString::fromLatin1(kRatingChoices[i].name));
            KXModalHost::setFrame(button, QRectF(0, 0, width, 36));
            button->setTitleColor(Qt::black);
            button->setCornerRadius(5);
            button->setBorder(1, QColor::fromRgbF(0.5, 0.5, 0.5));
            // A button's tag comes from its place in kRatingChoices: index 0 gets 1000 (kRateTag),
            // 1 gets 1001 (kFeedbackTag), 2 gets 1002 (kDeclineTag). Reordering the array changes
            // what each button does.
            button->setTag(kRateTag + i);
            connect(button, &QAbstractButton::clicked, this, [this, button] { onRatingButton(button); });
            buttons.append(button);
        }
        m_ratingPopup = KXPopupView::initWithLongButtons(buttons, KXLocalizedString("给个好评吧"),
                                                         KXLocalizedString("Tessel娘需要您的好评哦"));
        m_ratingPopup->setObjectName(QStringLiteral("ratingPopup"));
        m_ratingPopup->setAutoDelete(false);
    }
    m_ratingPopup->popup();
}

void DrawViewController::onRatingButton(QAbstractButton* button) {
    // With no popup there is nothing to hide, so the click is ignored.
    if (!m_ratingPopup)
        return;
    // A button that is not a KXPlainButton reads as tag 0 and falls through to the decline branch,
    // which only hides the popup.
    const auto* plain = qobject_cast<KXPlainButton*>(button);
    const int tag = plain ? plain->tag() : 0;
    if (tag == kRateTag) {
        m_ratingPopup->hide();
        KXUtil::openSafari(KXConstants::storePageURL());
    } else if (tag == kFeedbackTag) {
        // The feedback screen is fetched before the popup hides, and it is presented only when one
        // was returned.
        ViewController* feedback = KXUtil::getFeedbackModalViewController();
        KXUtil::getFeedbackReply();
        m_ratingPopup->hide();
        if (feedback)
            presentViewController(feedback, true);
    } else {
        m_ratingPopup->hide();
    }
}

// Null until the first setUpAPPStoreOrFeedBackPopView call, and again if the popup object is
// destroyed.
KXPopupView* DrawViewController::ratingPopup() const {
    return m_ratingPopup;
}
