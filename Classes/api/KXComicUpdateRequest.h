#pragma once
// The comic update request (Comic/comic_edit) as its three senders build it: the share road's sync
// helper, the editor's save and publish, and the works list's sync. One builder keeps the key order
// and the rules in step; the senders differ only where the table below says.
//
//   key           helper               editor                        works list
//   id            the comic's id       the record's comic_id         the comic's id, 0 without one
//   title         "" gives the localised "Untitled" (all three)
//   tags          as stored            "category:original" if empty  "category:manga" if empty
//   block_count   the page count       0 when missing                the page count
//   topic_id,     -                    only when the editor has one  -
//   group_id
// Then "version" = 1, appended by the server client. A key without a value is left out.
//
//   KXComicUpdateFields fields{.id = record.comic_idValue(), .title = record.title(), ...};
//   const KXComicUpdateRequest request = KXComicUpdateRequest::build(KXComicUpdateSender::Editor, fields);
//   KXAPIComicEdit::updateComic(done, request.parameters, request.keys, owner);
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

enum class KXComicUpdateSender { SyncHelper, Editor, WorksList };

struct KXComicUpdateFields {
    qint64 id = 0;
    QString title;
    QString fontFace;
    QString dataJson;
    QString titleImage;
    QString tags;
    std::optional<qint64> blockCount;
    bool publish = false;
    std::optional<qint64> topicId; // the editor's drawing topic, when it has one
    std::optional<qint64> groupId; // the editor's series, when it has one
};

struct KXComicUpdateRequest {
    QVariantMap parameters;
    QStringList keys;

    static KXComicUpdateRequest build(KXComicUpdateSender sender, const KXComicUpdateFields& fields);
};
