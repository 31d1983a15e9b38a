// The second half of the classic part menu: a picked resource is worn with the atom the binding
// table names for the worn body (else for the face), a body change refits every worn part, and the
// body turns through up to six directions (4 and 6 mirror 3 and 5).
#include "workshop/KXDIYResViewModel.h"

#include "core/KXLog.h"
#include "core/Localization.h"
#include "store/KXBinding.h"
#include "store/KXRes.h"
#include "store/KXResatom.h"
#include "store/NSManagedObjectFinder.h"
#include "uikit/KXUtilUI.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

// The atom's dictionary is converted to the JSON record form that the character model takes.
QJsonObject atomRecord(const KXResatom& atom) {
    return QJsonObject::fromVariantMap(atom.toDictionary());
}

// Reads the last character as a number. "B0123" gives 3. An empty code or a non-digit gives 0.
qint64 lastDigit(const QString& code) {
    return code.isEmpty() ? 0 : code.right(1).toLongLong();
}

// A missing or null res_id gives null. Otherwise the resource is looked up in the given context.
std::shared_ptr<KXRes> resOfRecord(const QJsonObject& record, const ManagedObjectContextPtr& context) {
    const QJsonValue id = record.value(QLatin1String("res_id"));
    if (id.isUndefined() || id.isNull())
        return nullptr;
    return KXRes::resFor(id.toVariant(), context);
}

} // namespace

// Uses the view model's current body and face ids.
std::shared_ptr<KXResatom> KXDIYResViewModel::correctResAtomIn(const KXRes& res) {
    return correctResAtomIn(res, std::nullopt, std::nullopt);
}

// Bindings for the body are tried first. If any exist, the first one decides the result, even when
// no atom matches it or it is null, and the face is never tried. The face is used only when the
// body has no bindings. An atom matches when its database id equals the binding's dependant id.
std::shared_ptr<KXResatom> KXDIYResViewModel::correctResAtomIn(const KXRes& res, std::optional<qint64> bodyId,
                                                               std::optional<qint64> faceId) {
    const qint64 body = bodyId.value_or(body_id());
    const qint64 face = faceId.value_or(face_id());
    auto atomFor = [&res](const KXBinding& binding) -> std::shared_ptr<KXResatom> {
        for (const auto& atom : res.resatoms())
            if (atom && atom->db_idValue() == quint64(binding.dependant_idValue()))
                return atom;
        return nullptr;
    };
    const auto byBody = KXBinding::fetchBindingBySubjectID(body, res.db_idValue(), managedObjectContext());
    if (!byBody.isEmpty())
        return byBody.constFirst() ? atomFor(*byBody.constFirst()) : nullptr;
    const auto byFace = KXBinding::fetchBindingBySubjectID(face, res.db_idValue(), managedObjectContext());
    if (!byFace.isEmpty() && byFace.constFirst())
        return atomFor(*byFace.constFirst());
    return nullptr;
}

// The result always starts with the resource itself. A partner code is made by flipping the last
// letter of the first underscore field: 'f' becomes 'b', and any other letter becomes 'f'. For
// example "hairf_01" becomes "hairb_01". The partner is added only when a KXRes with that code is
// found.
QList<std::shared_ptr<KXRes>> KXDIYResViewModel::dualResourcesBy(const std::shared_ptr<KXRes>& res) const {
    if (!res)
        return {};
    QList<std::shared_ptr<KXRes>> out{res};
    QStringList fields = res->code().split(QLatin1Char('_'));
    if (fields.isEmpty() || fields.constFirst().isEmpty())
        return out;
    QString first = fields.constFirst();
    first.back() = first.back() == QLatin1Char('f') ? QLatin1Char('b') : QLatin1Char('f');
    fields.first() = first;
    const QString partnerCode = fields.join(QLatin1Char('_'));
    const auto rows = NSManagedObjectFinder::fetchObjectsWithEqualPredicateParametes(
        {{QStringLiteral("code"), partnerCode}}, {}, managedObjectContext(), KXRes::entityName());
    if (rows)
        if (auto partner = std::dynamic_pointer_cast<KXRes>(rows->constFirst()))
            out.append(partner);
    return out;
}

// For sex "f", returns the first atom whose whole code matches B or b, two digits, then 2, such as
// "B012". Otherwise, or when none matches, returns the first atom, or null when there are no
// atoms.
std::shared_ptr<KXResatom> KXDIYResViewModel::firstBodyAtomIn(const KXRes& res) const {
    const auto atoms = res.resatoms();
    if (sex() == QLatin1String("f")) {
        static const QRegularExpression female(
            QRegularExpression::anchoredPattern(QStringLiteral("[Bb][0-9][0-9]2")));
        for (const auto& atom : atoms)
            if (atom && female.match(atom->code()).hasMatch())
                return atom;
    }
    return atoms.isEmpty() ? nullptr : atoms.constFirst();
}

// Maps the code's last digit to a stored direction: 5 and above give 5, 3 and 4 give 3, and 0 to 2
// stay as they are. For example 6 gives 5.
qint64 KXDIYResViewModel::checkBodyDirection(const KXResatom& atom) {
    const qint64 n = lastDigit(atom.code());
    if (n > 4)
        return 5;
    if (n > 2)
        return 3;
    return n;
}

// Uses the same folding: 4 looks for the atom coded with 3, and 6 for the one coded with 5. The
// atom's code must equal the resource code plus that digit. Direction 2 falls back to 1 when no
// atom ends in 2.
std::shared_ptr<KXResatom> KXDIYResViewModel::filterBodyAtoms(const KXRes& res, qint64 direction) const {
    const qint64 digit = direction < 3 ? direction : direction < 5 ? 3 : 5;
    auto find = [&res](qint64 d) -> std::shared_ptr<KXResatom> {
        const QString code = res.code() + QString::number(d);
        for (const auto& atom : res.resatoms())
            if (atom && atom->code() == code)
                return atom;
        return nullptr;
    };
    auto atom = find(digit);
    if (!atom && direction == 2)
        atom = find(1);
    return atom;
}

// Menu order is back, side, front, side, back, which is 5, 3, 1, 4, 6. Atoms ending in 1 and 3
// give [3, 1, 4]. Any digit below 3, including the 0 from a non-digit code, counts as front.
QList<qint64> KXDIYResViewModel::generateDirctionsForBody(const KXRes& res) {
    bool front = false, side = false, back = false;
    for (const auto& atom : res.resatoms()) {
        if (!atom)
            continue;
        const qint64 d = lastDigit(atom->code());
        front = front || d < 3;
        side = side || d == 3;
        back = back || d == 5;
    }
    QList<qint64> menu;
    if (back)
        menu.append(5);
    if (side)
        menu.append(3);
    if (front)
        menu.append(1);
    if (side)
        menu.append(4);
    if (back)
        menu.append(6);
    return menu;
}

// Replaces the grid's whole list of function keys with one turn key per direction.
void KXDIYResViewModel::updateDirectionDataSource(KXLocalResDataSource& grid, const KXRes& body) const {
    QStringList keys;
    for (const qint64 d : generateDirctionsForBody(body))
        keys.append(KXResFunctionKey::turnAround(d));
    grid.functionsData = keys;
}

// The grid stays empty when there is no worn body atom or its resource cannot be found.
std::unique_ptr<KXLocalResDataSource> KXDIYResViewModel::generateDirectionDataSource() {
    auto grid = std::make_unique<KXLocalResDataSource>();
    const auto atom = partResatomWith(body_id());
    const auto res = atom ? KXRes::resFor(atom->res_id(), managedObjectContext()) : nullptr;
    if (res)
        updateDirectionDataSource(*grid, *res);
    return grid;
}

// Returns early for a null resource, a resource with no atoms, or no character. Bodies take their
// own path. A worn resource with no fitting atom is skipped, and the rest are still applied. Both
// current and original entities receive the records, so later body refits start from these parts.
void KXDIYResViewModel::dataSourceDidSelectResData(KXLocalResDataSource*, const std::shared_ptr<KXRes>& res,
                                                   const KXPartData& part) {
    KXUtil::clickEvent(QStringLiteral("UM_C_USE_DIY_RES"));
    if (!res || res->resatoms().isEmpty() || !m_character)
        return;
    if (part.isBodies()) {
        selectCharacterResourcesForBody(res);
        return;
    }
    const QList<std::shared_ptr<KXRes>> wear = part.isDualResAtom() ? dualResourcesBy(res) : QList{res};
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const auto& one : wear) {
        const auto atom = correctResAtomIn(*one);
        if (!atom)
            continue;
        const KXPartData descriptor(one->category_idValue());
        records.append(atomRecord(*atom));
        parts.append(descriptor);
        if (descriptor.isFaces())
            m_faceId = qint64(atom->db_idValue());
    }
    m_character->changeModel([&records, &parts](KXCharacterModel& model) {
        model.addEntities(records, parts);
        model.addEntitiesToOriginalForParts(records, parts);
    });
}

void KXDIYResViewModel::selectCharacterResourcesForBody(const std::shared_ptr<KXRes>& res) {
    if (!res)
        return;
    const auto atom = firstBodyAtomIn(*res);
    if (atom)
        selectCharacterResourcesForBodyAndTurnAround(atom, checkBodyDirection(*atom));
    // The direction menu follows the tapped body even when the change was refused.
    if (const auto grid = m_dataSources.value(KXResFunctionKey::kTurnAround)) {
        updateDirectionDataSource(*grid, *res);
        sendBrowseUpdate();
    }
}

// A null atom means the currently worn body atom. If any worn part cannot fit the new body, a
// toast is shown and the model is left unchanged.
void KXDIYResViewModel::selectCharacterResourcesForBodyAndTurnAround(std::shared_ptr<KXResatom> atom,
                                                                     qint64 direction) {
    if (!atom)
        atom = partResatomWith(body_id());
    if (!atom || !m_character)
        return;
    const auto res = KXRes::resFor(atom->res_id(), managedObjectContext());
    if (!res)
        return;
    const auto bodyAtom = filterBodyAtoms(*res, direction);
    if (!bodyAtom)
        return;
    const auto refit = characterResourcesForCurrentBody(*bodyAtom);
    if (!refit) {
        KXUtil::showTostWithMessage(KXLocalizedString("Clothes is absent."), QStringLiteral("ResAbsent"));
        return;
    }
    QList<QJsonObject> records;
    QList<KXPartData> parts;
    for (const auto& one : *refit) {
        if (!one)
            continue;
        const KXPartData descriptor(one->category_idValue());
        KXLog("data db_id %@, key %@", one->db_idValue(), descriptor.partName());
        records.append(atomRecord(*one));
        parts.append(descriptor);
    }
    // Directions 4 and 6 reuse the atoms of 3 and 5, mirrored by a flip of -1.
    const qint64 flipStatus = direction == 4 || direction == 6 ? -1 : 1;
    m_character->changeModel([&records, &parts, flipStatus](KXCharacterModel& model) {
        model.replaceCharacterByEntities(records, parts, flipStatus);
    });
}

// Builds the full list of atoms for a new body. The face comes first, then parts from the original
// record, then remaining current parts, and the body atom last. m_faceId and m_bodyId change only
// when every current part fits.
std::optional<QList<std::shared_ptr<KXResatom>>>
KXDIYResViewModel::characterResourcesForCurrentBody(const KXResatom& body) {
    const qint64 bodyId = qint64(body.db_idValue());
    const auto context = managedObjectContext();
    const KXCharacterModel& model = m_character->model();
    QList<std::shared_ptr<KXResatom>> result;
    QSet<QString> handled;
    std::optional<qint64> newFace;

    const auto faceIt = model.entities.constFind(QStringLiteral("faces"));
    if (faceIt != model.entities.cend())
        if (const auto faceRes = resOfRecord(faceIt->record, context))
            if (const auto atom = correctResAtomIn(*faceRes, bodyId, face_id())) {
                result.append(atom);
                newFace = qint64(atom->db_idValue());
            }
    // The newly fitted face, when there is one, is used for the other parts so face-bound atoms
    // follow it.
    const qint64 faceForParts = newFace.value_or(face_id());

    // Head parts come from the original record, so a part a direction cannot show comes back later.
    for (auto it = model.originalEntities.cbegin(); it != model.originalEntities.cend(); ++it) {
        const auto res = resOfRecord(it.value(), context);
        if (!res)
            continue;
        const KXPartData descriptor(res->category_idValue());
        if (descriptor.isDualResAtom()) {
            // A two-sided part is handled once. Both halves are then marked with their part names
            // so neither is fitted twice.
            if (handled.contains(descriptor.partName()))
                continue;
            for (const auto& one : dualResourcesBy(res)) {
                if (const auto atom = correctResAtomIn(*one, bodyId, faceForParts))
                    result.append(atom);
                handled.insert(KXPartData::partNameForCategoryID(one->category_idValue()));
            }
        } else {
            // An original part that cannot fit is just left out, without failing the refit.
            if (const auto atom = correctResAtomIn(*res, bodyId, faceForParts))
                result.append(atom);
            handled.insert(it.key());
        }
    }

    // A current part that the originals did not cover and that cannot fit makes the whole refit
    // return nullopt.
    bool success = true;
    for (auto it = model.entities.cbegin(); it != model.entities.cend(); ++it) {
        const QString& key = it.key();
        // Face and body are skipped here; the face was fitted above and the body is appended at
        // the end.
        if (key == QLatin1String("faces") || key == QLatin1String("bodies") || handled.contains(key))
            continue;
        const auto res = resOfRecord(it->record, context);
        const auto atom = res ? correctResAtomIn(*res, bodyId, faceForParts) : nullptr;
        if (!atom) {
            success = false;
            continue;
        }
        result.append(atom);
        handled.insert(key);
    }
    if (!success)
        return std::nullopt;
    // Assigned even when no face was fitted, which leaves m_faceId empty.
    m_faceId = newFace;
    m_bodyId = bodyId;
    result.append(partResatomWith(bodyId));
    return result;
}
