#pragma once
// The base of the app's screens: a light grey background, and the main object-store context,
// handed on through segues when this screen was given one.
#include "store/KXCoreDataController.h"
#include "ui/ViewController.h"

// A screen that can be handed the object-store context through a segue.
class KXManagedObjectContextReceiver {
  public:
    virtual ~KXManagedObjectContextReceiver() = default;
    virtual void setManagedObjectContext(ManagedObjectContextPtr context) = 0;
};

class BaseViewController : public ViewController, public KXManagedObjectContextReceiver {
    Q_OBJECT
  public:
    static constexpr int kBackgroundGrey = 233;

    explicit BaseViewController(QObject* parent = nullptr) : ViewController(parent) {}

    // Always the app's main context; the stored one only decides whether segues pass it on.
    ManagedObjectContextPtr managedObjectContext() const;
    void setManagedObjectContext(ManagedObjectContextPtr context) override { m_context = std::move(context); }
    bool hasOwnContext() const { return m_context != nullptr; }

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

  protected:
    void viewDidLoad() override;

  private:
    ManagedObjectContextPtr m_context;
};
