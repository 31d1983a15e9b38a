<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Tessel</name>
    <message>
        <source>Already X days in Tessel Part1</source>
        <translation>You have been in Tessel for</translation>
    </message>
    <message>
        <source>Already X days in Tessel Part2</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Consecutive sign X day Part1</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>Consecutive sign X day Part2</source>
        <translation> days in a row</translation>
    </message>
    <message>
        <source>Original Long</source>
        <translation>Original comics</translation>
    </message>
    <message>
        <source>Doujinshi Long</source>
        <translation>Fan comics</translation>
    </message>
    <message>
        <source>Mood Long</source>
        <translation>Mood comics</translation>
    </message>
    <message>
        <source>Jokes Long</source>
        <translation>Funny comics</translation>
    </message>
    <message>
        <source>School Long</source>
        <translation>School comics</translation>
    </message>
    <message>
        <source>Movies Long</source>
        <translation>Movie comics</translation>
    </message>
    <message>
        <source>Vintage Long</source>
        <translation>Vintage comics</translation>
    </message>
    <message>
        <source>Love Long</source>
        <translation>Love stories</translation>
    </message>
    <message>
        <source>Cosplay Long</source>
        <translation>Cosplay comics</translation>
    </message>
    <message>
        <source>Adventure Long</source>
        <translation>Adventure comics</translation>
    </message>
    <message>
        <source>Games Long</source>
        <translation>Game comics</translation>
    </message>
    <message>
        <source>Stars Long</source>
        <translation>Star comics</translation>
    </message>
    <message>
        <source>Otaku Long</source>
        <translation>Otaku comics</translation>
    </message>
    <message>
        <source>Serial Long</source>
        <translation>Serial comics</translation>
    </message>
    <message>
        <source>Daily Long</source>
        <translation>Daily comics</translation>
    </message>
    <message>
        <source>Hot Long</source>
        <translation>Hot comics</translation>
    </message>
    <message>
        <source>START_CREATE</source>
        <translation>Start creating</translation>
    </message>
    <message>
        <source>RegisterTerms</source>
        <translation>By registering you agree to the Terms &amp; Privacy</translation>
    </message>
    <message>
        <source>Morecomments</source>
        <translation>More comments</translation>
    </message>
    <message>
        <source>SaveImage</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>CopyLink</source>
        <translation>Copy link</translation>
    </message>
    <message>
        <source>TEXT_SHARE_SUC</source>
        <translation>Shared!</translation>
    </message>
    <message>
        <source>TEXT_SHARE_FAI</source>
        <translation>Share failed: error %ld, %@</translation>
    </message>
    <message>
        <source>Wechat</source>
        <translation>WeChat</translation>
    </message>
    <message>
        <source>moments</source>
        <translation>Moments</translation>
    </message>
    <message>
        <source>Unfavorite</source>
        <translation>Unfavorite</translation>
    </message>
    <message>
        <source>PLEASE_ADD_MATERIAL</source>
        <translation>Add some material from the shop</translation>
    </message>
    <message>
        <source>LOADING_MATERIAL</source>
        <translation>Loading materials…</translation>
    </message>
    <message>
        <source>SEARCH_HISTORY</source>
        <translation>Search history</translation>
    </message>
    <message>
        <source>CLEAR_HISTORY</source>
        <translation>Clear search history</translation>
    </message>
    <message>
        <source>NO_HISTORY</source>
        <translation>No search history</translation>
    </message>
    <message>
        <source>Comment2</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Group_Comic</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>HotAuthor</source>
        <translation>Hot authors</translation>
    </message>
    <message>
        <source>TopicList</source>
        <translation>Drawing topics</translation>
    </message>
    <message>
        <source>Publish TopicComic</source>
        <translation>Add to the topic</translation>
    </message>
    <message>
        <source>KeyButtonBack</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>KeyButtonClear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>mouses</source>
        <translation>Mouths</translation>
    </message>
    <message>
        <source>facialsets</source>
        <translation>Expressions</translation>
    </message>
    <message>
        <source>hairsets</source>
        <translation>Hair accessories</translation>
    </message>
    <message>
        <source>actions</source>
        <translation>Poses</translation>
    </message>
    <message>
        <source>turn around</source>
        <translation>Turn around</translation>
    </message>
    <message>
        <source>DIY Cloth</source>
        <translation>Clothes</translation>
    </message>
    <message>
        <source>DIY Hair</source>
        <translation>Hair</translation>
    </message>
    <message>
        <source>DIY Face</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>DIY Feature</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>LOAD_MATERIAL_ERROR</source>
        <translation>Loading failed, tap to retry</translation>
    </message>
    <message>
        <source>tenThousands</source>
        <translation> × 10,000</translation>
    </message>
    <message>
        <source>Views</source>
        <translation> views</translation>
    </message>
    <message>
        <source>FinishComic</source>
        <translation>My comics</translation>
    </message>
    <message>
        <source>NewComic</source>
        <translation>New comic</translation>
    </message>
    <message>
        <source>SerialApprove</source>
        <translation>Series approved</translation>
    </message>
    <message>
        <source>SerialApprove%@%@</source>
        <translation>Your series shows on the home page on %@-%@.</translation>
    </message>
    <message>
        <source>Comic group summary default</source>
        <translation>Come and read my series!</translation>
    </message>
    <message>
        <source>Unsubscrib success</source>
        <translation>Unsubscribed</translation>
    </message>
    <message>
        <source>No biref here</source>
        <translation>No brief here</translation>
    </message>
    <message>
        <source>Upload successfull!</source>
        <translation>Upload successful!</translation>
    </message>
</context>
</TS>
