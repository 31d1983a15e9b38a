#pragma once
// Installs the object store's side of the foundation's links (sign-out and the clean-up at
// sign-in). The app calls it once at launch, after the store is open.
class KXStoreLinks {
  public:
    KXStoreLinks() = delete;
    static void install();
};
