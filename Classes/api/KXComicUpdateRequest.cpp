/*
 * Builds the key list and parameters of a comic update request from the form fields. Defaults for
 * the title, tags and block count depend on which sender builds it.
 */
#include "api/KXComicUpdateRequest.h"

#include "core/Localization.h"

KXComicUpdateRequest KXComicUpdateRequest::build(KXComicUpdateSender sender,
                                                 const KXComicUpdateFields& fields) {
    KXComicUpdateRequest request;
    request.keys = {"id",         "title", "font_face", "data_json", "title_image",
                    "allow_edit", "auto",  "tags",      "category",  "block_count"};
    // Only the editor adds topic_id and group_id to the keys.
    if (sender == KXComicUpdateSender::Editor)
        request.keys << "topic_id"
                     << "group_id";

    QVariantMap& p = request.parameters;
    p.insert("id", fields.id);
    // An empty title is replaced by the localized "Untitled".
    p.insert("title", fields.title.isEmpty() ? KXLocalizedString("Untitled") : fields.title);
    p.insert("font_face", fields.fontFace);
    p.insert("data_json", fields.dataJson);
    p.insert("title_image", fields.titleImage);
    p.insert("allow_edit", qint32(0));
    p.insert("auto", qint32(fields.publish ? 1 : 0));
    QString tags = fields.tags;
    // Empty tags default by sender: the editor gets "category:original" and the works list gets
    // "category:manga". Any other sender omits the tags entry.
    if (tags.isEmpty() && sender == KXComicUpdateSender::Editor)
        tags = QStringLiteral("category:original");
    else if (tags.isEmpty() && sender == KXComicUpdateSender::WorksList)
        tags = QStringLiteral("category:manga");
    if (!tags.isEmpty())
        p.insert("tags", tags);
    p.insert("category", QStringLiteral("manga"));
    // Without a block count, the editor sends 0 and other senders omit the entry.
    if (fields.blockCount)
        p.insert("block_count", *fields.blockCount);
    else if (sender == KXComicUpdateSender::Editor)
        p.insert("block_count", qint64(0));
    if (sender == KXComicUpdateSender::Editor) {
        if (fields.topicId)
            p.insert("topic_id", *fields.topicId);
        if (fields.groupId)
            p.insert("group_id", *fields.groupId);
    }
    return request;
}
