#!/usr/bin/env python3
"""Signatures for the test server's tests, computed apart from the C++ code.

Run:  python3 tests/testserver/make_signature_vectors.py
and copy the printed values into tests/testserver/TestServerSignatureTest.cpp (kVectors).
Uses the development keys (api/app_key, api/signing_key defaults).
"""
import base64
import hashlib
import hmac

APP_KEY = "7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3"
SIGNING_KEY = "4b9d2e7f1a3c5e8b0d6f2a4c7e9b1d3f"


def esc(value, post):
    out = []
    for unit in memoryview(value.encode("utf-16-le")).cast("H"):
        ch = chr(unit)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif post and ch == "/":
            out.append("\\/")
        elif unit < 127:
            out.append(ch)
        else:
            out.append("\\u%04x" % unit)
    return "".join(out)


def get_data(query, params):
    return '{"query":"%s"}' % (query + "".join("&%s=%s" % (k, esc(v, False)) for k, v in params))


def post_data(query, params):
    return '{"query":"%s","post":{%s}}' % (query, ",".join('"%s":"%s"' % (k, esc(v, True)) for k, v in params))


def sign(data):
    digest = hashlib.md5(SIGNING_KEY.encode()).hexdigest()
    first = base64.b64encode(("0000000000" + APP_KEY + data).encode("ascii"))
    shifted = bytes(first[j] + ord(digest[j % 32]) for j in range(len(first)))
    mac = hmac.new(SIGNING_KEY.encode("ascii"), base64.b64encode(shifted), hashlib.sha1).digest()
    return base64.b64encode(mac).decode()


CASES = [
    ("sync", get_data("m=Api&c=App&a=sync", [("version", "1")])),
    ("list_key_order", get_data("m=Api&c=Probe&a=list", [("page", "2"), ("id", "7"), ("sort", "new")])),
    ("list_wrong_order", get_data("m=Api&c=Probe&a=list", [("sort", "new"), ("page", "2"), ("id", "7")])),
    ("list_no_keys", get_data("m=Api&c=Probe&a=list", [])),
    ("echo_text", get_data("m=Api&c=Probe&a=echo", [("text", 'a "q" \\ b\n\u4e2d/')])),
    ("multi_ids", get_data("m=Api&c=Probe&a=multi&ids=", [("ids", "1,2")])),
    ("dup_action", get_data("m=Api&c=Probe&a=list&a=echo", [])),
    ("post_login", post_data("m=Api&c=Probe&a=post", [("user", "demo"), ("password", "p/w d")])),
    ("post_reversed", post_data("m=Api&c=Probe&a=post", [("password", "p/w d"), ("user", "demo")])),
    ("post_unicode", post_data("m=Api&c=Probe&a=post", [("user", "\u4e2d\u6587\n")])),
    ("install", post_data("m=Api&c=App&a=install", [("device_brand", "apple"), ("device_token", "dev-1"),
                                                     ("device_type", "1"), ("device_model", "Desk"),
                                                     ("language", "en")])),
    ("login_ana", post_data("m=Api&c=User&a=login", [("user", "ana"), ("password", "s3cret-pass")])),
    ("login_ana_wrong", post_data("m=Api&c=User&a=login", [("user", "ana"), ("password", "guess")])),
    ("whoami", get_data("m=Api&c=Probe&a=whoami", [])),
    ("grant_upload", post_data("m=Api&c=App&a=qiniu_grant_token", [("action", "upload"), ("query", ""),
                                                                  ("version", "1")])),
    ("grant_delete", post_data("m=Api&c=App&a=qiniu_grant_token", [("action", "delete"), ("query", ""),
                                                                  ("version", "1")])),
    ("get_verified", post_data("m=Api&c=User&a=get_verified", [("phone_num", "13900000009")])),
    ("check_phone", post_data("m=Api&c=User&a=check_phone", [("phone_num", "13900000009")])),
    ("new_register", post_data("m=Api&c=User&a=new_register", [("phone_num", "13900000009"), ("pwd", "long-enough"),
                                                               ("check_code", "123456")])),
    ("login_phone", post_data("m=Api&c=User&a=login", [("user", "13900000009"), ("password", "long-enough")])),
    ("thirdparty", post_data("m=Api&c=User&a=thirdparty_login", [("name", "wechat"), ("username", "wx_1"),
                                                                 ("session_token", "tok"), ("version", "1")])),
    ("delete_file", post_data("m=Api&c=App&a=qiniu_delete_file", [("key", "app/comics/jsons/c1.json")])),
]

for name, data in CASES:
    print('    {"%s", "%s"},  // %s' % (name, sign(data), data))
