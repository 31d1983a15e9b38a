<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Tessel</name>
    <message>
        <source>双子座</source>
        <translation>Gemini</translation>
    </message>
    <message>
        <source>爱情</source>
        <translation>Love</translation>
    </message>
    <message>
        <source>健康</source>
        <translation>Health</translation>
    </message>
    <message>
        <source>财富</source>
        <translation>Wealth</translation>
    </message>
    <message>
        <source>事业</source>
        <translation>Career</translation>
    </message>
    <message>
        <source>宜:</source>
        <translation>Do:</translation>
    </message>
    <message>
        <source>忌:</source>
        <translation>Don't:</translation>
    </message>
    <message>
        <source>看Tessel娘</source>
        <translation>Watch Tessel girl</translation>
    </message>
    <message>
        <source>不看Tessel娘</source>
        <translation>Skip Tessel girl</translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation>%1-%2-%3</translation>
    </message>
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
        <source>为一篇漫画点赞</source>
        <translation>Like a comic</translation>
    </message>
    <message>
        <source>15金币</source>
        <translation>15 coins</translation>
    </message>
    <message>
        <source>%@个金币</source>
        <translation>%@ coins</translation>
    </message>
    <message>
        <source>签到</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>已分享</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>领取</source>
        <translation>Claim</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>To do</translation>
    </message>
    <message>
        <source>新手任务</source>
        <translation>Newcomer tasks</translation>
    </message>
    <message>
        <source>修改昵称</source>
        <translation>Modify Nickname</translation>
    </message>
    <message>
        <source>编辑签名</source>
        <translation>Edit Introduction</translation>
    </message>
    <message>
        <source>网速不给力喔,请稍后重新加载</source>
        <translation>The network is slow, please reload later</translation>
    </message>
    <message>
        <source>PLEASE CROP YOUR PHOTO!</source>
        <translation>Please crop your photo!</translation>
    </message>
    <message>
        <source>QRCode</source>
        <translation>QR code</translation>
    </message>
    <message>
        <source>Consecutive sign</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>day</source>
        <translation>days in a row</translation>
    </message>
    <message>
        <source>myTask_Fast01</source>
        <translation>myTask_Fast01</translation>
    </message>
    <message>
        <source>myTask_Fast02</source>
        <translation>myTask_Fast02</translation>
    </message>
    <message>
        <source>Hot Long</source>
        <translation>Hot comics</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>猜你喜欢</source>
        <translation>You may like</translation>
    </message>
    <message>
        <source>每日大触</source>
        <translation>Top artists today</translation>
    </message>
    <message>
        <source>大家都在画</source>
        <translation>Everyone is drawing</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>快速登录</source>
        <translation>Quick sign-in</translation>
    </message>
    <message>
        <source>输入注册手机号</source>
        <translation>Your registered phone number</translation>
    </message>
    <message>
        <source>输入你的密码</source>
        <translation>Your password</translation>
    </message>
    <message>
        <source>忘记密码？</source>
        <translation>Forgot password?</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>随便逛逛</source>
        <translation>Just look around</translation>
    </message>
    <message>
        <source>输入手机号</source>
        <translation>Your phone number</translation>
    </message>
    <message>
        <source>已有账号，去登录</source>
        <translation>Have an account? Sign in</translation>
    </message>
    <message>
        <source>让漫画更好玩</source>
        <translation>Make comics more fun</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>《%1》</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>活动专题</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>关注点什么吧</source>
        <translation>Follow something you like</translation>
    </message>
    <message>
        <source>Ta还没有收到评论,给点建议吧</source>
        <translation>No comments yet. Why not leave a suggestion?</translation>
    </message>
    <message>
        <source>作者还在构思Ta的第一篇大作</source>
        <translation>The author is still dreaming up a first masterpiece</translation>
    </message>
    <message>
        <source>没有搜索到相关素材，试试其他关键词</source>
        <translation>No materials found. Try other keywords</translation>
    </message>
    <message>
        <source>你需要创建一个角色</source>
        <translation>Create a character first</translation>
    </message>
    <message>
        <source>空虚的收藏夹</source>
        <translation>No favorites yet</translation>
    </message>
    <message>
        <source>连载集急迫的需要开始新的篇章</source>
        <translation>This series is waiting for its next chapter</translation>
    </message>
    <message>
        <source>没有更多消息</source>
        <translation>No more messages</translation>
    </message>
    <message>
        <source>暂时没有可换的商品</source>
        <translation>Nothing to exchange yet</translation>
    </message>
    <message>
        <source>还没有兑换过商品哦，快去挣金币！</source>
        <translation>No exchanges yet. Go and earn some coins!</translation>
    </message>
    <message>
        <source>你还没关注任何用户</source>
        <translation>You are not following anyone yet</translation>
    </message>
    <message>
        <source>你还没有粉丝！快去创作，提升魅力值</source>
        <translation>No followers yet! Create comics to win some</translation>
    </message>
    <message>
        <source>宅</source>
        <translation>Otaku</translation>
    </message>
    <message>
        <source>腐</source>
        <translation>Fujoshi</translation>
    </message>
    <message>
        <source>萌</source>
        <translation>Moe</translation>
    </message>
    <message>
        <source>燃</source>
        <translation>Hot-blooded</translation>
    </message>
    <message>
        <source>充</source>
        <translation>Social</translation>
    </message>
    <message>
        <source>傲</source>
        <translation>Tsundere</translation>
    </message>
    <message>
        <source>素材商店</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>给个好评</source>
        <translation>Rate Tessel</translation>
    </message>
    <message>
        <source>我要吐槽</source>
        <translation>Send feedback</translation>
    </message>
    <message>
        <source>残忍拒绝</source>
        <translation>No, thanks</translation>
    </message>
    <message>
        <source>给个好评吧</source>
        <translation>Enjoying Tessel?</translation>
    </message>
    <message>
        <source>Tessel娘需要您的好评哦</source>
        <translation>A good rating would make Tessel-chan very happy!</translation>
    </message>
    <message>
        <source>添加下一页</source>
        <translation>Add next page</translation>
    </message>
    <message>
        <source>背景已擦除</source>
        <translation>Background cleared</translation>
    </message>
    <message>
        <source>前景已擦除</source>
        <translation>Foreground cleared</translation>
    </message>
    <message>
        <source>前景雨已擦除</source>
        <translation>Effect cleared</translation>
    </message>
    <message>
        <source>我的Tessel大作</source>
        <translation>My Tessel masterpiece</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Could not save</translation>
    </message>
    <message>
        <source>恭喜你</source>
        <translation>Congratulations!</translation>
    </message>
    <message>
        <source>金币+10000</source>
        <translation>Coins +10000</translation>
    </message>
    <message>
        <source>去素材商店消费</source>
        <translation>Spend them in the shop</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>使用金币</source>
        <translation>Use coins</translation>
    </message>
    <message>
        <source>连续签到7天</source>
        <translation>Sign in 7 days in a row</translation>
    </message>
    <message>
        <source>金币+50</source>
        <translation>Coins +50</translation>
    </message>
    <message>
        <source>连续签到30天</source>
        <translation>Sign in 30 days in a row</translation>
    </message>
    <message>
        <source>金币+300</source>
        <translation>Coins +300</translation>
    </message>
    <message>
        <source>作品排序</source>
        <translation>Sort comics</translation>
    </message>
    <message>
        <source>添加到集</source>
        <translation>Add to series</translation>
    </message>
    <message>
        <source>作品轨迹</source>
        <translation>Series history</translation>
    </message>
    <message>
        <source>编辑连载</source>
        <translation>Edit series</translation>
    </message>
    <message>
        <source>今日开始大触</source>
        <translation>Become a master, starting today</translation>
    </message>
    <message>
        <source>内容简介</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>完成创建</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>编辑标题</source>
        <translation>Edit title</translation>
    </message>
    <message>
        <source>编辑简介</source>
        <translation>Edit summary</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>details</translation>
    </message>
    <message>
        <source>简介</source>
        <translation>summary</translation>
    </message>
    <message>
        <source>请输入连载标题</source>
        <translation>Please enter a title for the series</translation>
    </message>
    <message>
        <source>连载的%@还没有保存哦，确定退出吗？</source>
        <translation>You have not saved the series %@ yet. Leave anyway?</translation>
    </message>
    <message>
        <source>未保存退出</source>
        <translation>Leave without saving</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>  请在此输入连载系列标题</source>
        <translation>  Enter the series title here</translation>
    </message>
    <message>
        <source>  请在此输入连载系列简介</source>
        <translation>  Enter the series summary here</translation>
    </message>
    <message>
        <source>您输入的字数超过限制数</source>
        <translation>The text is too long</translation>
    </message>
    <message>
        <source>编辑失败</source>
        <translation>Could not save the changes</translation>
    </message>
    <message>
        <source>编辑成功</source>
        <translation>Changes saved</translation>
    </message>
    <message>
        <source>MM'月'dd</source>
        <translation>MM/dd</translation>
    </message>
    <message>
        <source>资料完整度0% ,请开始补充大作的内容吧！</source>
        <translation>Details 0% complete. Start filling in your series!</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,这样的连载作品无法登上首页哦！</source>
        <translation>Details %@%% complete. A series like this cannot make the home page!</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,不错哟~请继续补全信息吧！</source>
        <translation>Details %@%% complete. Nice! Keep filling them in</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,差一步就能达到完美啦！</source>
        <translation>Details %@%% complete. Just one step from perfect!</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,完美！Tessel娘一定会青睐你的大作！</source>
        <translation>Details %@%% complete. Perfect! Tessel-chan will love your work!</translation>
    </message>
    <message>
        <source>创建连载</source>
        <translation>New series</translation>
    </message>
    <message>
        <source>漫画</source>
        <translation>Comic</translation>
    </message>
    <message>
        <source>角色</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>服装店</source>
        <translation>Clothes</translation>
    </message>
    <message>
        <source>已购买</source>
        <translation>Bought</translation>
    </message>
    <message>
        <source>购买</source>
        <translation>Buy</translation>
    </message>
    <message>
        <source>去换装</source>
        <translation>Try it on</translation>
    </message>
    <message>
        <source>你的金币不够哦</source>
        <translation>You do not have enough coins</translation>
    </message>
    <message>
        <source>推荐</source>
        <translation>Featured</translation>
    </message>
    <message>
        <source>发型</source>
        <translation>Hair</translation>
    </message>
    <message>
        <source>脸型</source>
        <translation>Faces</translation>
    </message>
    <message>
        <source>表情</source>
        <translation>Expressions</translation>
    </message>
    <message>
        <source>服装</source>
        <translation>Clothes</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>Mine</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Backgrounds</translation>
    </message>
    <message>
        <source>对话</source>
        <translation>Bubbles</translation>
    </message>
    <message>
        <source>道具</source>
        <translation>Props</translation>
    </message>
    <message>
        <source>前景</source>
        <translation>Foregrounds</translation>
    </message>
    <message>
        <source>下载完成，快去创作中给角色换装吧</source>
        <translation>Downloaded! Dress up your characters in the editor</translation>
    </message>
    <message>
        <source>已下载，快去创作中给角色换装吧</source>
        <translation>Already downloaded. Dress up your characters in the editor</translation>
    </message>
    <message>
        <source>你的金币不足</source>
        <translation>You do not have enough coins</translation>
    </message>
    <message>
        <source>素材</source>
        <translation>Materials</translation>
    </message>
    <message>
        <source>编辑请求错误</source>
        <translation>The change could not be sent</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>BUTTON</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>TITLE</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>PUBLISH</source>
        <translation>Publish</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>DEL</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>PHOTO</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>COLORS</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>CHAR</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>PROP</source>
        <translation>Props</translation>
    </message>
    <message>
        <source>EFFECT</source>
        <translation>Effects</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>DIALOG</source>
        <translation>Bubbles</translation>
    </message>
    <message>
        <source>FREETEXT</source>
        <translation>Free text</translation>
    </message>
    <message>
        <source>·LONG_PRESS_TO_SORT</source>
        <translation>· Hold and drag to sort</translation>
    </message>
    <message>
        <source>Draw Clear</source>
        <translation>Erase</translation>
    </message>
    <message>
        <source>Draw Clear BG</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Draw Clear FG</source>
        <translation>Foreground</translation>
    </message>
    <message>
        <source>Draw Clear Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>ComicRank</source>
        <translation>Comics</translation>
    </message>
    <message>
        <source>UserRank</source>
        <translation>Authors</translation>
    </message>
    <message>
        <source>WeChat</source>
        <translation>WeChat</translation>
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
        <source>1.前方出现一对情侣,你认为他们是?</source>
        <translation>1. A couple appears ahead. Who are they?</translation>
    </message>
    <message>
        <source>2.如果河神送你一个道具,你会要?</source>
        <translation>2. The river god offers you one item. You take:</translation>
    </message>
    <message>
        <source>3.一天晚上月黑风高,草丛中突然跳出:</source>
        <translation>3. On a dark, windy night, out of the grass jumps:</translation>
    </message>
    <message>
        <source>4.以下哪个人会给你安全感:</source>
        <translation>4. Who makes you feel safe?</translation>
    </message>
    <message>
        <source>5.一天你午睡醒来,发现自己穿越到了:</source>
        <translation>5. You wake from a nap and find yourself in:</translation>
    </message>
    <message>
        <source>6.前方出现坏人,你会大喊:</source>
        <translation>6. A villain appears. You shout:</translation>
    </message>
    <message>
        <source>桐人和亚丝娜</source>
        <translation>Kirito and Asuna</translation>
    </message>
    <message>
        <source>张起灵和吴邪</source>
        <translation>Zhang Qiling and Wu Xie</translation>
    </message>
    <message>
        <source>塞巴斯蒂安和夏尔</source>
        <translation>Sebastian and Ciel</translation>
    </message>
    <message>
        <source>只是两个路人</source>
        <translation>Just two passers-by</translation>
    </message>
    <message>
        <source>随意门</source>
        <translation>Anywhere Door</translation>
    </message>
    <message>
        <source>恶魔果实</source>
        <translation>Devil Fruit</translation>
    </message>
    <message>
        <source>初音的胖次</source>
        <translation>Miku's undies</translation>
    </message>
    <message>
        <source>一张刷不爆的信用卡</source>
        <translation>A card with no limit</translation>
    </message>
    <message>
        <source>皮卡丘</source>
        <translation>Pikachu</translation>
    </message>
    <message>
        <source>草泥马</source>
        <translation>An alpaca</translation>
    </message>
    <message>
        <source>丧尸</source>
        <translation>A zombie</translation>
    </message>
    <message>
        <source>波罗波罗蜜的至尊宝</source>
        <translation>The Monkey King</translation>
    </message>
    <message>
        <source>隔壁的大哥哥</source>
        <translation>The boy next door</translation>
    </message>
    <message>
        <source>百夜米迦尔</source>
        <translation>Mikaela Hyakuya</translation>
    </message>
    <message>
        <source>我自己</source>
        <translation>Myself</translation>
    </message>
    <message>
        <source>Tessel娘</source>
        <translation>Tessel-chan</translation>
    </message>
    <message>
        <source>长安 </source>
        <translation>Chang'an</translation>
    </message>
    <message>
        <source>艾恩葛朗特</source>
        <translation>Aincrad</translation>
    </message>
    <message>
        <source>木叶村</source>
        <translation>Konoha</translation>
    </message>
    <message>
        <source>神圣布里塔尼亚</source>
        <translation>Britannia</translation>
    </message>
    <message>
        <source>救命呀！</source>
        <translation>Help!</translation>
    </message>
    <message>
        <source>不要！不要！！不要停！！！</source>
        <translation>No! No!! Don't stop!!!</translation>
    </message>
    <message>
        <source>去吧，比卡丘！</source>
        <translation>Go, Pikachu!</translation>
    </message>
    <message>
        <source>凶手就是你！</source>
        <translation>You are the culprit!</translation>
    </message>
    <message>
        <source>您的二次元属性</source>
        <translation>Your anime traits</translation>
    </message>
    <message>
        <source>MyAccount</source>
        <translation>My Account</translation>
    </message>
    <message>
        <source>MyCoins</source>
        <translation>My coins</translation>
    </message>
    <message>
        <source>MyDiamonds</source>
        <translation>My diamonds</translation>
    </message>
    <message>
        <source>RedeemGift</source>
        <translation>Redeem gifts</translation>
    </message>
    <message>
        <source>BuyMaterial</source>
        <translation>Buy material</translation>
    </message>
    <message>
        <source>PlayGame</source>
        <translation>Play games</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1金币</source>
        <translation>%1 coins</translation>
    </message>
    <message>
        <source>myGold_dazibao</source>
        <translation>myGold_dazibao</translation>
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
        <source>head</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>clothes</source>
        <translation>Clothes</translation>
    </message>
    <message>
        <source>hands</source>
        <translation>Hands</translation>
    </message>
    <message>
        <source>hairs</source>
        <translation>Hair</translation>
    </message>
    <message>
        <source>eyebrows</source>
        <translation>Eyebrows</translation>
    </message>
    <message>
        <source>eyes</source>
        <translation>Eyes</translation>
    </message>
    <message>
        <source>noses</source>
        <translation>Noses</translation>
    </message>
    <message>
        <source>features</source>
        <translation>Features</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>Faces</translation>
    </message>
    <message>
        <source>accessories</source>
        <translation>Accessories</translation>
    </message>
    <message>
        <source>dresses</source>
        <translation>Dresses</translation>
    </message>
    <message>
        <source>tops</source>
        <translation>Tops</translation>
    </message>
    <message>
        <source>skirts</source>
        <translation>Skirts</translation>
    </message>
    <message>
        <source>pants</source>
        <translation>Trousers</translation>
    </message>
    <message>
        <source>socks</source>
        <translation>Socks</translation>
    </message>
    <message>
        <source>shoes</source>
        <translation>Shoes</translation>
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
        <source>Please input words to search comic or user</source>
        <translation>Search comics or users</translation>
    </message>
    <message>
        <source>Upload successfull!</source>
        <translation>Upload successful!</translation>
    </message>
    <message>
        <source>AvatarDecorate</source>
        <translation>Avatar Decoration</translation>
    </message>
    <message>
        <source>ExchangeNow</source>
        <translation>Exchange Now</translation>
    </message>
    <message>
        <source>OffDecorate</source>
        <translation>Take Off</translation>
    </message>
    <message>
        <source>USA</source>
        <translation>United States</translation>
    </message>
    <message>
        <source>OrderFill</source>
        <translation>Order Form</translation>
    </message>
    <message>
        <source>goldCoin</source>
        <translation> coins</translation>
    </message>
    <message>
        <source>exchangeNum</source>
        <translation> exchanged</translation>
    </message>
    <message>
        <source>ItemDetail</source>
        <translation>Item Detail</translation>
    </message>
    <message>
        <source>ExchangeNow</source>
        <translation>Exchange Now</translation>
    </message>
    <message>
        <source>ItemInfo</source>
        <translation>Item Info</translation>
    </message>
    <message>
        <source>EditConstellation</source>
        <translation>Edit Birthday</translation>
    </message>
    <message>
        <source>MyLabels</source>
        <translation>My Tags</translation>
    </message>
    <message>
        <source>+自定义</source>
        <translation>+Custom</translation>
    </message>
    <message>
        <source>每日签到</source>
        <translation>Daily sign-in</translation>
    </message>
    <message>
        <source>向朋友推荐Tessel</source>
        <translation>Recommend Tessel</translation>
    </message>
    <message>
        <source>购买成功</source>
        <translation>Bought</translation>
    </message>
    <message>
        <source>市辖区</source>
        <translation>City districts</translation>
    </message>
    <message>
        <source>市辖县</source>
        <translation>City counties</translation>
    </message>
    <message>
        <source>县</source>
        <translation>Counties</translation>
    </message>
    <message>
        <source>Give he a name</source>
        <translation>Give him a name</translation>
    </message>
    <message>
        <source>Denominate With Her</source>
        <translation>Give her a name</translation>
    </message>
</context>
</TS>
