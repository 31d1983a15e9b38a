#pragma once
// KXAPI: every server action as a static member, gathered from one base class per group of actions
// so that each group lives in its own files. Callers write KXAPI::sync(...); the road itself
// (getInstance, callApi, send, createMAuth, parseError) comes from KXAPICore. Every action's last
// parameter is its owner: a screen passes itself, so a reply that arrives after it is gone is
// cancelled instead of delivered (KXAPICore.h, "Owners").
#include "api/KXAPIAccount.h"
#include "api/KXAPIBeautyShop.h"
#include "api/KXAPICharacter.h"
#include "api/KXAPICloudComic.h"
#include "api/KXAPICloudPackage.h"
#include "api/KXAPIComicEdit.h"
#include "api/KXAPIComicInfo.h"
#include "api/KXAPICore.h"
#include "api/KXAPIFeed.h"
#include "api/KXAPIFollow.h"
#include "api/KXAPIMall.h"
#include "api/KXAPIMaterialShop.h"
#include "api/KXAPISearch.h"
#include "api/KXAPIStartup.h"
#include "api/KXAPITopic.h"
#include "api/KXAPIUpload.h"
#include "api/KXAPIUser.h"

class KXAPI final : public KXAPICore,
                    public KXAPIStartup,
                    public KXAPIUser,
                    public KXAPIAccount,
                    public KXAPIFollow,
                    public KXAPIFeed,
                    public KXAPICloudComic,
                    public KXAPITopic,
                    public KXAPICharacter,
                    public KXAPISearch,
                    public KXAPIComicEdit,
                    public KXAPIMaterialShop,
                    public KXAPIMall,
                    public KXAPICloudPackage,
                    public KXAPIBeautyShop,
                    public KXAPIComicInfo,
                    public KXAPIUpload {
  public:
    KXAPI() = delete;
};
