#pragma once
// The address editor: adds a delivery address or changes one (its own copy: the list's address is
// never touched). Four rows: recipient, area, street address, post code; a tap on the area row opens a
// three-column picker (province, city, district) read level by level from ShopItem city_info. Done
// checks the input (KXAddressRules), saves (save_addr) or changes (edit_addr) with Done disabled under
// the activity HUD while it runs, posts "SaveAddressNotification" or "EditAddressNotification" and
// goes back; a failure keeps the input.
#include "mall_orders/KXAreaPicker.h"
#include "mall_orders/KXMallOrderCells.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"
#include "uikit/BaseViewController.h"
#include "uikit/KXPickerView.h"

#include <QPointer>
#include <memory>

class BarButtonItem;
class JSAddress;
class JSCity;

class KXAddressEditTableController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public TextViewCellDelegate,
                                     public PickerViewDataSource,
                                     public PickerViewDelegate {
    Q_OBJECT
  public:
    static constexpr int kAreaRow = 1;

    explicit KXAddressEditTableController(QObject* parent = nullptr);
    ~KXAddressEditTableController() override;

    // Copies the address's ids, texts and region names into the editor's own address.
    void setAddress(const JSAddress& address);
    void setIsEditMode(bool editMode) { m_editMode = editMode; }
    bool isEditMode() const { return m_editMode; }
    std::shared_ptr<JSAddress> address() const { return m_address; }
    const KXAreaColumns& columns() const { return m_columns; }
    bool isLoading() const { return m_loading; }
    TableView* tableView() const { return m_table; }
    KXPickerView* pickerView() const { return m_picker; }
    BarButtonItem* doneItem() const { return m_done; }

    // Loads the regions below the parent (none: the provinces).
    void getCityInfoWith(const std::shared_ptr<JSCity>& parent);
    void openPicker();
    void done();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void textViewCellDidChangeText(TableViewCell* cell, const QString& text) override;
    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void setSaving(bool saving);

    std::shared_ptr<JSAddress> m_address;
    bool m_editMode = false;
    QStringList m_titles;
    QStringList m_keys;
    KXAreaColumns m_columns;
    bool m_loading = false;
    bool m_saving = false;
    TableView* m_table = nullptr;
    // Kept between openings; a dismissed sheet has no parent, so the editor deletes it.
    QPointer<KXPickerView> m_picker;
    BarButtonItem* m_done = nullptr;
};
