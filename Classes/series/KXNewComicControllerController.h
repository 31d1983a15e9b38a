#pragma once
// The new-series form: create a series, or change an existing one's name, summary, tags and cover. Four rows:
// the header with the completeness tip and the cover, the name, the tags and the summary. Its state lives in
// a KXNewConmicHelper (texts, cover key, completeness and the flags that count each part once, the floating
// bottom bar with the completion button); names and summaries are typed on KXNewComicEidtController.
//
// Edits work on copies: the series being edited (the editor's own record) takes the new values only after the
// server accepted them. A created series replaces the form by its editor.
#include "series/KXNewComicHelper.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXComicGroupEditViewUpdateDelegate.h"
#include "uikit/KXScreenHandoff.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>

class JSComicGroup;
class KXSeriesCoverPicker;

class KXNewComicControllerController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT
  public:
    explicit KXNewComicControllerController(QObject* parent = nullptr);
    ~KXNewComicControllerController() override;

    void setFromCreated(bool fromCreated) { m_fromCreated = fromCreated; }
    bool fromCreated() const { return m_fromCreated; }
    // The series being edited (the editor's own record); it changes only after a successful save.
    void setMessage(const std::shared_ptr<JSComicGroup>& group) { m_message = group; }
    // Told updateGroup after a successful edit (a KXComicGroupEditViewUpdateDelegate); weak.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    KXNewConmicHelper* helper() const { return m_helper; }
    QStringList selectedTags() const { return m_selectedTags; }
    QString headerTip() const;
    TableView* tableView() const { return m_table; }
    KXSeriesCoverPicker* coverPicker() const { return m_picker; }

    // The request parameters of the save, from the form's copies.
    QVariantMap callbackParams() const;
    void tapCompletionBtn();
    // A cropped cover: shown and counted at once, uploaded at once.
    void showBkgImage(const QImage& image);
    void updateImageWithImageData(const QByteArray& jpeg, const QString& fileName);
    // The tag chooser: toggles one tag (at most three, never none once chosen), then reports the change.
    bool toggleTag(const QString& tag);
    void tagsDidChange(const QString& joined);
    void hiddenView();
    void openTextEditor(bool forName);
    void onBack();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void pauseModel();
    void showTagChooser();
    void created(const std::shared_ptr<JSComicGroup>& group, const QVariantMap& sent);
    bool m_fromCreated = true;
    std::shared_ptr<JSComicGroup> m_message;
    QPointer<QObject> m_delegate;
    KXNewConmicHelper* m_helper = nullptr;
    QStringList m_selectedTags;
    std::optional<QString> m_seletsdString;
    QImage m_cover;
    QString m_coverKey; // the cover key the save sends in edit mode (the series' own until a new upload)
    bool m_saving = false;
    TableView* m_table = nullptr;
    KXSeriesCoverPicker* m_picker = nullptr;
};
