// Migration tests follow.
