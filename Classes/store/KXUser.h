#pragma once
// A stored user record; nothing beyond its generated base.
#include "store/_KXUser.h"

class KXUser : public _KXUser {};
