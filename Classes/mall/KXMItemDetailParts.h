#pragma once
// The parts of a good's detail page: its top row (KXMItemDetailTableViewCell: a square carousel of its
// pictures, the name, the price in coins, the struck market price and the count), and its description
// (KXMallDescription): server HTML shown in a web view with scripts off, trusting no origin and
// registering no handlers; a link the user taps opens outside the app after a confirmation, nothing
// else navigates; its height is the engine's laid-out document height, reported as it changes.
#include "ui/TableViewCell.h"
#include "web/WebDelegates.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AdView;
class JSMItem;
class QLabel;
class WebView;

class KXMItemDetailTableViewCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXMItemDetailTableViewCell");
    explicit KXMItemDetailTableViewCell(QWidget* parent = nullptr);

    // A record without pictures leaves the row as it was.
    void fillCellWithModel(const std::shared_ptr<JSMItem>& item);

    AdView* adView() const { return m_ad; }
    QLabel* itemInfo() const { return m_name; }
    QLabel* goldNum() const { return m_gold; }
    QLabel* price() const { return m_price; }
    QLabel* exchangeNum() const { return m_count; }

  private:
    AdView* m_ad;
    QLabel* m_name;
    QLabel* m_gold;
    QLabel* m_price;
    QLabel* m_count;
};

class KXMallDescription : public QObject, public WebNavigationDelegate {
    Q_OBJECT
  public:
    // The web view is made now, `width` wide and 1 high, as a child of `parent`.
    KXMallDescription(int width, QWidget* parent);
    ~KXMallDescription() override;

    WebView* webView() const;
    // The description with its character references decoded, as a page without a base address.
    void load(const QString& itemDesc);
    // The height the row takes: the document's, 0 until it is laid out.
    int height() const { return m_height; }

    void
    decidePolicyForNavigationAction(WebView* webView, const NavigationAction& action,
                                    std::function<void(NavigationActionPolicy)> decisionHandler) override;

  signals:
    void heightChanged(int height);

  private:
    void takeHeight();

    QPointer<WebView> m_web;
    int m_height = 0;
};
