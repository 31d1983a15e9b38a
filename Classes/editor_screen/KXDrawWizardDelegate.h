#pragma once
// What the draw wizard asks of the editor scene: page thumbnails (shoot, store, upload, delete) and
// the removal of a superseded comic document. Paths are store paths ("app/comics/titles/<file>",
// "app/comics/jsons/<file>"); only their last component names a local file.
#include <QImage>
#include <QString>
#include <functional>

class KXDrawWizardDelegate {
  public:
    virtual ~KXDrawWizardDelegate() = default;
    // Shoots the page in edit, stores it as a JPEG under the name in the titles folder, returns it.
    virtual QImage saveCurrentTitleImage(const QString& name) = 0;
    virtual bool saveTitleImageData(const QImage& image, const QString& name) = 0;
    // Uploads the thumbnail; the completion gets the outcome exactly once (false for a missing file
    // or a folder at its place).
    virtual void uploadBlockTitle(const QString& storePath, const std::function<void(bool)>& completion) = 0;
    // Deletes the old thumbnail in cloud storage (and the local file when asked), then uploads the
    // new one when given. The completion is called exactly once: with the upload's outcome, or true
    // when there is nothing to upload.
    virtual void removeBlockTitle(const QString& oldPath, const QString& newPath, bool deleteLocal,
                                  const std::function<void(bool)>& completion) = 0;
    virtual void removeJsonFile(const QString& storePath) = 0;
};
