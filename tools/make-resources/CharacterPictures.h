#pragma once
// The thumbnails of the demo characters, drawn from their documents: each part's picture where the
// document places it in the character's 512 × 512 box, stacked by the parts' depths, so the
// character lists and the editor's character panel show the people the documents describe.
#include <QString>

namespace CharacterPictures {

// For every character the fixtures under `fixtures` list with a document and a thumbnail, draws
// the thumbnail below `demoFolder`/user from the document there; part pictures come from
// `demoFolder`/public. False with a message on failure.
bool write(const QString& demoFolder, const QString& fixtures, QString* message);

} // namespace CharacterPictures
