#!/usr/bin/env python3
"""Independent computation of the request signature, the signed data texts and json_ids.

Run once:  python3 tests/foundation/vectors/make_signature_vectors.py
and paste the printed rows into the tables of tests/foundation/KXUtilSignatureTest.cpp.
Uses the development keys of foundation/KXConstants.h (the test server's defaults).
"""
import base64
import hashlib
import hmac

APP_KEY = "7e5a0c3d9b1f4e26a8c0d2f4b6e8a1c3"
SIGNING_KEY = "4b9d2e7f1a3c5e8b0d6f2a4c7e9b1d3f"
SALT = "tesselDevSalt016"


def escape_unicode(text):
    text = text.replace("\\", "\\\\").replace('"', '\\"')
    raw = text.encode("utf-16-le")
    out = []
    for i in range(0, len(raw), 2):
        unit = raw[i] | (raw[i + 1] << 8)
        out.append(chr(unit) if unit < 127 else "\\u%04x" % unit)
    return "".join(out)


def escape_utf8(text):
    return escape_unicode(text).replace("\\U", "\\u")


def value_text(value, post):
    text = escape_utf8(value).replace("\n", "\\n")
    if post:
        text = text.replace("/", "\\/")
    return text


def data_text(method, query, params):
    if method == "GET":
        q = query + "".join("&%s=%s" % (k, value_text(v, False)) for k, v in params)
        return '{"query":"%s"}' % q
    members = ",".join('"%s":"%s"' % (k, value_text(v, True)) for k, v in params)
    return '{"query":"%s","post":{%s}}' % (query, members)


def encrypt(text, key):
    k = hashlib.md5(key.encode("utf-8")).hexdigest()
    b = base64.b64encode(("0000000000" + text).encode("ascii"))
    c = bytes(b[j] + ord(k[j % 32]) for j in range(len(b)))
    return base64.b64encode(c).decode("ascii")


def signature(data):
    if not data:
        return "NA"
    e = encrypt(APP_KEY + data, SIGNING_KEY)
    h = hmac.new(SIGNING_KEY.encode("ascii"), e.encode("ascii"), hashlib.sha1).digest()
    return base64.b64encode(h).decode("ascii")


def cpp(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 128:
            out.append(ch)
        else:
            for b in ch.encode("utf-8"):
                out.append("\\x%02x" % b)
            out.append('""')  # end the hex escape
    return '"' + "".join(out) + '"'


CASES = [
    ("get_plain", "GET", "m=Api&c=Comic&a=comic_index_new", [("versions", "1")]),
    ("get_chinese", "GET", "m=Api&c=Comic&a=comic_search_new",
     [("keyword", "\u4e2d\u6587\u6f2b\u753b"), ("page", "1"), ("page_size", "20")]),
    ("get_slash_kept", "GET", "m=Api&c=User&a=user_info", [("url", "http://a/b"), ("note", "x\ny")]),
    ("post_slash_newline", "POST", "m=Api&c=Comic&a=comment_add",
     [("comic_id", "1024"), ("content", "a/b\nc/d"), ("user_id", "42")]),
    ("post_quotes_backslash_cjk", "POST", "m=Api&c=Comic&a=comic_edit",
     [("title", "\u6807\u9898 \"q\" back\\slash"), ("summary", "~\x7f\u00e9")]),
    ("get_backslash_upper_u", "GET", "m=Api&c=App&a=keyword_list", [("path", "C:\\Users\\x")]),
    ("post_emoji", "POST", "m=Api&c=User&a=save_tag", [("tag", "\U0001F600!"), ("user_id", "7")]),
]

if __name__ == "__main__":
    print("// name, method, query, data text, signature")
    for name, method, query, params in CASES:
        d = data_text(method, query, params)
        print("    {%s, %s, %s, %s, %s}," % (cpp(name), cpp(method), cpp(query), cpp(d), cpp(signature(d))))
    print("// encrypt(text, signing key)")
    for text in ["abc", "a longer text so that the base64 form runs past thirty-two"]:
        print("    {%s, %s}," % (cpp(text), cpp(encrypt(text, SIGNING_KEY))))
    print("// HMAC-SHA1 hex of 'abc' with the signing key")
    print("    %s" % cpp(hmac.new(SIGNING_KEY.encode(), b"abc", hashlib.sha1).hexdigest()))
    print("// json_id(comic id text)")
    for cid in ["1", "1024", "987654321"]:
        print("    {%s, %s}," % (cpp(cid), cpp(hashlib.md5((cid + SALT).encode("utf-8")).hexdigest())))
