#pragma once
// A task of the Daily tab: kinds 1 to 4 are newcomer tasks, 5 to 11 today's tasks;
// status 0 not done, 1 done and not claimed, 2 claimed.
#include "net/JSONModel.h"

class KXTask : public JSModel {
    TESSEL_JS_MODEL(KXTask)
  public:
    JSText name;
    JSInt type_id;
    JSInt reward_type;
    JSInt reward_num;
    JSInt status;
    JSInt id;
    JSText user_id;
    JSInt count;
    JSInt mtime;

    // name, type_id, reward_type, reward_num, status, id, user_id, count, mtime.
    static QStringList getProperties();
};
