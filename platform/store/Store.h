#pragma once
// The object store on SQLite. Usage:
//
//   auto model = std::make_shared<ObjectModel>(/*version*/ 3);
//   model->addEntity("Res")
//       .addAttribute("db_id", AttributeKind::UInt64, {.indexed = true})
//       .addAttribute("name", AttributeKind::String)
//       .addAttribute("created", AttributeKind::Date)
//       .addToMany("resatoms", "Resatom", {.ordered = true, .inverse = "res"})
//       .setFactory([]() { return std::make_shared<KXRes>(); });   // optional subclass
//   model->addEntity("Resatom").addAttribute("res_id", AttributeKind::Int64)
//       .addToOne("res", "Res", {.inverse = "resatoms"});
//
//   // Launch, main thread: migrate if needed, then open (a bad/newer file is set aside).
//   if (StoreMigration::isMigrationNeeded(path, *model)) StoreMigration::migrate(path, model->version(),
//   opts, &err); auto coordinator = StoreCoordinator::create(model); coordinator->addStore(path, {}, &err);
//   // check coordinator->setAsideReport() auto context = coordinator->mainContext();
//
//   auto res = context->insertNewObject("Res");
//   res->setUInt64("db_id", 7);  res->setString("name", "hat");
//   res->addMember("resatoms", context->insertNewObject("Resatom"));
//   context->save(&err);                                 // false: changes stay pending
//
//   FetchRequest r("Res", Predicate::equal("db_id", 7) && Predicate::beginsWith("name", "h"),
//                  {{"name", true}});
//   QList<ManagedObjectPtr> rows = context->fetch(r, &err);
//   qint64 n = context->count(FetchRequest("Res"), &err);
//
//   // Importer, on a worker: its own context; its save is merged into the main context
//   // on the main thread through Dispatch::main.
//   Dispatch::global([coordinator]() {
//       auto bg = coordinator->newContext(ContextKind::Background);
//       ... insert / fetch ...
//       bg->save();
//   });
//
// Absent values are invalid QVariants, distinct from 0. Dates are stored as milliseconds since
// the epoch (UTC). UInt64 values are stored bit-cast in INTEGER columns: equality is exact,
// ordering puts values above 2^63 before the others.
#include "store/ChangeSet.h"
#include "store/ManagedObject.h"
#include "store/ManagedObjectContext.h"
#include "store/ObjectID.h"
#include "store/ObjectModel.h"
#include "store/Predicate.h"
#include "store/StoreCoordinator.h"
#include "store/StoreMigration.h"
