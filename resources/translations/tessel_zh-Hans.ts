<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Tessel</name>
    <message>
        <source>BETTER LUCK NEXT GAME!</source>
        <translation>下次好运！</translation>
    </message>
    <message>
        <source>Can play {NUM} time today</source>
        <translation>今天还可以玩{NUM}次</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exit to GameHouse</source>
        <translation>返回游戏屋</translation>
    </message>
    <message>
        <source>HAVE A LOOK</source>
        <translation>去看看</translation>
    </message>
    <message>
        <source>How is your fortune today?</source>
        <translation>今天运势如何？</translation>
    </message>
    <message>
        <source>LOOKING INTO YOUR DESTINY...</source>
        <translation>正在占卜你的命运...</translation>
    </message>
    <message>
        <source>PLEASE CHOOSE A CARD!</source>
        <translation>请选择一张卡牌！</translation>
    </message>
    <message>
        <source>Play time is used up, you can play tomorrow</source>
        <translation>今天的次数用完了，明天再来吧</translation>
    </message>
    <message>
        <source>SEE TODAY PERSON</source>
        <translation>查看今日有缘人</translation>
    </message>
    <message>
        <source>TIP: FIRST GAME EACH DAY IS FREE!</source>
        <translation>提示：每天第一次免费！</translation>
    </message>
    <message>
        <source>Young, welcome to the world of Tessel</source>
        <translation>少年，欢迎来到Tessel的世界</translation>
    </message>
    <message>
        <source>Young, welcome to the world of Tessel,please tell Tessel</source>
        <translation>少年，欢迎来到Tessel的世界，请告诉Tessel</translation>
    </message>
    <message>
        <source>Your birthday is</source>
        <translation>你的生日是</translation>
    </message>
    <message>
        <source>双子座</source>
        <translation>双子座</translation>
    </message>
    <message>
        <source>爱情</source>
        <translation>爱情</translation>
    </message>
    <message>
        <source>健康</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>财富</source>
        <translation>财富</translation>
    </message>
    <message>
        <source>事业</source>
        <translation>事业</translation>
    </message>
    <message>
        <source>宜:</source>
        <translation>宜:</translation>
    </message>
    <message>
        <source>忌:</source>
        <translation>忌:</translation>
    </message>
    <message>
        <source>看Tessel娘</source>
        <translation>看Tessel娘</translation>
    </message>
    <message>
        <source>不看Tessel娘</source>
        <translation>不看Tessel娘</translation>
    </message>
    <message>
        <source>See today&apos;s fortune</source>
        <translation>查看今日运势</translation>
    </message>
    <message>
        <source>%1年%2月%3日</source>
        <translation>%1年%2月%3日</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>进入</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>猜你喜欢</source>
        <translation>猜你喜欢</translation>
    </message>
    <message>
        <source>每日大触</source>
        <translation>每日大触</translation>
    </message>
    <message>
        <source>大家都在画</source>
        <translation>大家都在画</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>跳过</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>快速登录</source>
        <translation>快速登录</translation>
    </message>
    <message>
        <source>输入注册手机号</source>
        <translation>输入注册手机号</translation>
    </message>
    <message>
        <source>输入你的密码</source>
        <translation>输入你的密码</translation>
    </message>
    <message>
        <source>忘记密码？</source>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>随便逛逛</source>
        <translation>随便逛逛</translation>
    </message>
    <message>
        <source>输入手机号</source>
        <translation>输入手机号</translation>
    </message>
    <message>
        <source>已有账号，去登录</source>
        <translation>已有账号，去登录</translation>
    </message>
    <message>
        <source>让漫画更好玩</source>
        <translation>让漫画更好玩</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>《%1》</source>
        <translation>《%1》</translation>
    </message>
    <message>
        <source>活动专题</source>
        <translation>活动专题</translation>
    </message>
    <message>
        <source>关注点什么吧</source>
        <translation>关注点什么吧</translation>
    </message>
    <message>
        <source>Ta还没有收到评论,给点建议吧</source>
        <translation>Ta还没有收到评论,给点建议吧</translation>
    </message>
    <message>
        <source>作者还在构思Ta的第一篇大作</source>
        <translation>作者还在构思Ta的第一篇大作</translation>
    </message>
    <message>
        <source>没有搜索到相关素材，试试其他关键词</source>
        <translation>没有搜索到相关素材，试试其他关键词</translation>
    </message>
    <message>
        <source>你需要创建一个角色</source>
        <translation>你需要创建一个角色</translation>
    </message>
    <message>
        <source>空虚的收藏夹</source>
        <translation>空虚的收藏夹</translation>
    </message>
    <message>
        <source>连载集急迫的需要开始新的篇章</source>
        <translation>连载集急迫的需要开始新的篇章</translation>
    </message>
    <message>
        <source>没有更多消息</source>
        <translation>没有更多消息</translation>
    </message>
    <message>
        <source>暂时没有可换的商品</source>
        <translation>暂时没有可换的商品</translation>
    </message>
    <message>
        <source>还没有兑换过商品哦，快去挣金币！</source>
        <translation>还没有兑换过商品哦，快去挣金币！</translation>
    </message>
    <message>
        <source>你还没关注任何用户</source>
        <translation>你还没关注任何用户</translation>
    </message>
    <message>
        <source>你还没有粉丝！快去创作，提升魅力值</source>
        <translation>你还没有粉丝！快去创作，提升魅力值</translation>
    </message>
    <message>
        <source>宅</source>
        <translation>宅</translation>
    </message>
    <message>
        <source>腐</source>
        <translation>腐</translation>
    </message>
    <message>
        <source>萌</source>
        <translation>萌</translation>
    </message>
    <message>
        <source>燃</source>
        <translation>燃</translation>
    </message>
    <message>
        <source>充</source>
        <translation>充</translation>
    </message>
    <message>
        <source>傲</source>
        <translation>傲</translation>
    </message>
    <message>
        <source>素材商店</source>
        <translation>素材商店</translation>
    </message>
    <message>
        <source>给个好评</source>
        <translation>给个好评</translation>
    </message>
    <message>
        <source>我要吐槽</source>
        <translation>我要吐槽</translation>
    </message>
    <message>
        <source>残忍拒绝</source>
        <translation>残忍拒绝</translation>
    </message>
    <message>
        <source>给个好评吧</source>
        <translation>给个好评吧</translation>
    </message>
    <message>
        <source>Tessel娘需要您的好评哦</source>
        <translation>Tessel娘需要您的好评哦</translation>
    </message>
    <message>
        <source>添加下一页</source>
        <translation>添加下一页</translation>
    </message>
    <message>
        <source>背景已擦除</source>
        <translation>背景已擦除</translation>
    </message>
    <message>
        <source>前景已擦除</source>
        <translation>前景已擦除</translation>
    </message>
    <message>
        <source>前景雨已擦除</source>
        <translation>前景雨已擦除</translation>
    </message>
    <message>
        <source>我的Tessel大作</source>
        <translation>我的Tessel大作</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>恭喜你</source>
        <translation>恭喜你</translation>
    </message>
    <message>
        <source>金币+10000</source>
        <translation>金币+10000</translation>
    </message>
    <message>
        <source>去素材商店消费</source>
        <translation>去素材商店消费</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>使用金币</source>
        <translation>使用金币</translation>
    </message>
    <message>
        <source>连续签到7天</source>
        <translation>连续签到7天</translation>
    </message>
    <message>
        <source>金币+50</source>
        <translation>金币+50</translation>
    </message>
    <message>
        <source>连续签到30天</source>
        <translation>连续签到30天</translation>
    </message>
    <message>
        <source>金币+300</source>
        <translation>金币+300</translation>
    </message>
    <message>
        <source>作品排序</source>
        <translation>作品排序</translation>
    </message>
    <message>
        <source>添加到集</source>
        <translation>添加到集</translation>
    </message>
    <message>
        <source>作品轨迹</source>
        <translation>作品轨迹</translation>
    </message>
    <message>
        <source>编辑连载</source>
        <translation>编辑连载</translation>
    </message>
    <message>
        <source>今日开始大触</source>
        <translation>今日开始大触</translation>
    </message>
    <message>
        <source>内容简介</source>
        <translation>内容简介</translation>
    </message>
    <message>
        <source>完成创建</source>
        <translation>完成创建</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>编辑标题</source>
        <translation>编辑标题</translation>
    </message>
    <message>
        <source>编辑简介</source>
        <translation>编辑简介</translation>
    </message>
    <message>
        <source>信息</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>简介</source>
        <translation>简介</translation>
    </message>
    <message>
        <source>请输入连载标题</source>
        <translation>请输入连载标题</translation>
    </message>
    <message>
        <source>连载的%@还没有保存哦，确定退出吗？</source>
        <translation>连载的%@还没有保存哦，确定退出吗？</translation>
    </message>
    <message>
        <source>未保存退出</source>
        <translation>未保存退出</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>  请在此输入连载系列标题</source>
        <translation>  请在此输入连载系列标题</translation>
    </message>
    <message>
        <source>  请在此输入连载系列简介</source>
        <translation>  请在此输入连载系列简介</translation>
    </message>
    <message>
        <source>您输入的字数超过限制数</source>
        <translation>您输入的字数超过限制数</translation>
    </message>
    <message>
        <source>编辑失败</source>
        <translation>编辑失败</translation>
    </message>
    <message>
        <source>编辑成功</source>
        <translation>编辑成功</translation>
    </message>
    <message>
        <source>MM'月'dd</source>
        <translation>MM'月'dd</translation>
    </message>
    <message>
        <source>资料完整度0% ,请开始补充大作的内容吧！</source>
        <translation>资料完整度0% ,请开始补充大作的内容吧！</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,这样的连载作品无法登上首页哦！</source>
        <translation>资料完整度%@ %%,这样的连载作品无法登上首页哦！</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,不错哟~请继续补全信息吧！</source>
        <translation>资料完整度%@ %%,不错哟~请继续补全信息吧！</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,差一步就能达到完美啦！</source>
        <translation>资料完整度%@ %%,差一步就能达到完美啦！</translation>
    </message>
    <message>
        <source>资料完整度%@ %%,完美！Tessel娘一定会青睐你的大作！</source>
        <translation>资料完整度%@ %%,完美！Tessel娘一定会青睐你的大作！</translation>
    </message>
    <message>
        <source>创建连载</source>
        <translation>创建连载</translation>
    </message>
    <message>
        <source>漫画</source>
        <translation>漫画</translation>
    </message>
    <message>
        <source>角色</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>服装店</source>
        <translation>服装店</translation>
    </message>
    <message>
        <source>已购买</source>
        <translation>已购买</translation>
    </message>
    <message>
        <source>购买</source>
        <translation>购买</translation>
    </message>
    <message>
        <source>去换装</source>
        <translation>去换装</translation>
    </message>
    <message>
        <source>你的金币不够哦</source>
        <translation>你的金币不够哦</translation>
    </message>
    <message>
        <source>推荐</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>发型</source>
        <translation>发型</translation>
    </message>
    <message>
        <source>脸型</source>
        <translation>脸型</translation>
    </message>
    <message>
        <source>表情</source>
        <translation>表情</translation>
    </message>
    <message>
        <source>服装</source>
        <translation>服装</translation>
    </message>
    <message>
        <source>我的</source>
        <translation>我的</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>对话</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>道具</source>
        <translation>道具</translation>
    </message>
    <message>
        <source>前景</source>
        <translation>前景</translation>
    </message>
    <message>
        <source>下载完成，快去创作中给角色换装吧</source>
        <translation>下载完成，快去创作中给角色换装吧</translation>
    </message>
    <message>
        <source>已下载，快去创作中给角色换装吧</source>
        <translation>已下载，快去创作中给角色换装吧</translation>
    </message>
    <message>
        <source>你的金币不足</source>
        <translation>你的金币不足</translation>
    </message>
    <message>
        <source>素材</source>
        <translation>素材</translation>
    </message>
    <message>
        <source>编辑请求错误</source>
        <translation>编辑请求错误</translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>DEL</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Coins</source>
        <translation>金币</translation>
    </message>
    <message>
        <source>Gems</source>
        <translation>钻石</translation>
    </message>
    <message>
        <source>Published</source>
        <translation>已发布</translation>
    </message>
    <message>
        <source>Please type your inserts here!</source>
        <translation>请在这里输入插入的文字！</translation>
    </message>
    <message>
        <source>LINK LABEL</source>
        <translation>链接名称</translation>
    </message>
    <message>
        <source>Please enter a valid URL!</source>
        <translation>请输入有效的网址！</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>发布</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Choose Tags</source>
        <translation>选择标签</translation>
    </message>
    <message>
        <source>Add tags for your comic and share to friends</source>
        <translation>给漫画加上标签，分享给好友</translation>
    </message>
    <message>
        <source>What a good comic share to friends now:</source>
        <translation>这么好的漫画，快分享给好友吧：</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Signing in arrives in a later version.</source>
        <translation>登录功能将在后续版本中推出。</translation>
    </message>
    <message>
        <source>Please wait ...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>Bad network traffic, please try again</source>
        <translation>网络不给力，请稍后重试</translation>
    </message>
    <message>
        <source>Packages are still being downloaded, please wait ...</source>
        <translation>素材包仍在下载中，请稍候...</translation>
    </message>
    <message>
        <source>Secret</source>
        <translation>保密</translation>
    </message>
    <message>
        <source>Outerspace</source>
        <translation>外太空</translation>
    </message>
    <message>
        <source>This comic is about ...</source>
        <translation>这个漫画讲的是……</translation>
    </message>
    <message>
        <source>This comic cannot be opened: its document is damaged.</source>
        <translation>无法打开这个漫画：它的文件已损坏。</translation>
    </message>
    <message>
        <source>The comic could not be saved.</source>
        <translation>漫画保存失败。</translation>
    </message>
    <message>
        <source>File removed successfully from qiniu.</source>
        <translation>文件已从云端成功删除。</translation>
    </message>
    <message>
        <source>The reply could not be read.</source>
        <translation>无法读取服务器的回复。</translation>
    </message>
    <message>
        <source>The server could not complete the request.</source>
        <translation>服务器无法完成请求。</translation>
    </message>
    <message>
        <source>The server answered with an unexpected status.</source>
        <translation>服务器返回了意外的状态。</translation>
    </message>
    <message>
        <source>The server address is not allowed.</source>
        <translation>不允许使用该服务器地址。</translation>
    </message>
    <message>
        <source>The request is missing a required value.</source>
        <translation>请求缺少必需的值。</translation>
    </message>
    <message>
        <source>Classic characters</source>
        <translation>经典角色</translation>
    </message>
    <message>
        <source>Beauty characters</source>
        <translation>美型角色</translation>
    </message>
    <message>
        <source>Mysterious chest</source>
        <translation>神秘宝箱</translation>
    </message>
    <message>
        <source>Just take it!!</source>
        <translation>快来领取吧！！</translation>
    </message>
    <message>
        <source>Already X days in Tessel Part1</source>
        <translation>你已来到Tessel</translation>
    </message>
    <message>
        <source>Already X days in Tessel Part2</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Consecutive sign X day Part1</source>
        <translation>已连续签到</translation>
    </message>
    <message>
        <source>Consecutive sign X day Part2</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原创</translation>
    </message>
    <message>
        <source>Doujinshi</source>
        <translation>同人</translation>
    </message>
    <message>
        <source>Mood</source>
        <translation>心情</translation>
    </message>
    <message>
        <source>Jokes</source>
        <translation>搞笑</translation>
    </message>
    <message>
        <source>School</source>
        <translation>校园</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>影视</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>怀旧</translation>
    </message>
    <message>
        <source>Love</source>
        <translation>恋爱</translation>
    </message>
    <message>
        <source>Cosplay</source>
        <translation>Cosplay</translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation>冒险</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>游戏</translation>
    </message>
    <message>
        <source>Stars</source>
        <translation>明星</translation>
    </message>
    <message>
        <source>Otaku</source>
        <translation>宅腐</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>连载</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>日常</translation>
    </message>
    <message>
        <source>Game house</source>
        <translation>游戏屋</translation>
    </message>
    <message>
        <source>Coin mall</source>
        <translation>金币商城</translation>
    </message>
    <message>
        <source>My coins</source>
        <translation>我的金币</translation>
    </message>
    <message>
        <source>Coins left to claim today</source>
        <translation>今日待领金币</translation>
    </message>
    <message>
        <source>Today&apos;s task</source>
        <translation>今日任务</translation>
    </message>
    <message>
        <source>为一篇漫画点赞</source>
        <translation>为一篇漫画点赞</translation>
    </message>
    <message>
        <source>15金币</source>
        <translation>15金币</translation>
    </message>
    <message>
        <source>%@个金币</source>
        <translation>%@个金币</translation>
    </message>
    <message>
        <source>签到</source>
        <translation>签到</translation>
    </message>
    <message>
        <source>已分享</source>
        <translation>已分享</translation>
    </message>
    <message>
        <source>领取</source>
        <translation>领取</translation>
    </message>
    <message>
        <source>分享</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>未完成</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>新手任务</source>
        <translation>新手任务</translation>
    </message>
    <message>
        <source>QRCode</source>
        <translation>二维码</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>签名</translation>
    </message>
    <message>
        <source>修改昵称</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>编辑签名</source>
        <translation>编辑签名</translation>
    </message>
    <message>
        <source>网速不给力喔,请稍后重新加载</source>
        <translation>网速不给力喔,请稍后重新加载</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Consecutive sign</source>
        <translation>已连续签到</translation>
    </message>
    <message>
        <source>day</source>
        <translation>天</translation>
    </message>
    <message>
        <source>Daily attendance</source>
        <translation>每日签到</translation>
    </message>
    <message>
        <source>Publish one work</source>
        <translation>发布一篇作品</translation>
    </message>
    <message>
        <source>Sharing time</source>
        <translation>分享一次</translation>
    </message>
    <message>
        <source>Follow a user</source>
        <translation>关注一位用户</translation>
    </message>
    <message>
        <source>Tucao once</source>
        <translation>吐槽一次</translation>
    </message>
    <message>
        <source>Point praise</source>
        <translation>点赞一次</translation>
    </message>
    <message>
        <source>Recommend friends</source>
        <translation>推荐给朋友</translation>
    </message>
    <message>
        <source>Benefits do the task</source>
        <translation>做任务的好处</translation>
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
        <source>Manga</source>
        <translation>漫画</translation>
    </message>
    <message>
        <source>Hot</source>
        <translation>热门</translation>
    </message>
    <message>
        <source>Original Long</source>
        <translation>原创漫画</translation>
    </message>
    <message>
        <source>Doujinshi Long</source>
        <translation>同人漫画</translation>
    </message>
    <message>
        <source>Mood Long</source>
        <translation>心情漫画</translation>
    </message>
    <message>
        <source>Jokes Long</source>
        <translation>搞笑漫画</translation>
    </message>
    <message>
        <source>School Long</source>
        <translation>校园漫画</translation>
    </message>
    <message>
        <source>Movies Long</source>
        <translation>影视漫画</translation>
    </message>
    <message>
        <source>Vintage Long</source>
        <translation>怀旧漫画</translation>
    </message>
    <message>
        <source>Love Long</source>
        <translation>恋爱漫画</translation>
    </message>
    <message>
        <source>Cosplay Long</source>
        <translation>Cosplay漫画</translation>
    </message>
    <message>
        <source>Adventure Long</source>
        <translation>冒险漫画</translation>
    </message>
    <message>
        <source>Games Long</source>
        <translation>游戏漫画</translation>
    </message>
    <message>
        <source>Stars Long</source>
        <translation>明星漫画</translation>
    </message>
    <message>
        <source>Otaku Long</source>
        <translation>宅腐漫画</translation>
    </message>
    <message>
        <source>Serial Long</source>
        <translation>连载漫画</translation>
    </message>
    <message>
        <source>Daily Long</source>
        <translation>日常漫画</translation>
    </message>
    <message>
        <source>Hot Long</source>
        <translation>热门漫画</translation>
    </message>
    <message>
        <source>Already the first one.</source>
        <translation>已经是第一话了。</translation>
    </message>
    <message>
        <source>Already the last one.</source>
        <translation>已经是最后一话了。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You are about to open an external link in Safari, please confirm that that is ok.</source>
        <translation>即将在浏览器中打开外部链接，确定吗？</translation>
    </message>
    <message>
        <source>Authentication Challenge</source>
        <translation>需要身份验证</translation>
    </message>
    <message>
        <source>%1 requires user name and password</source>
        <translation>%1 需要用户名和密码</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Comics cannot be shown right now. Please restart the app.</source>
        <translation>暂时无法显示漫画，请重新启动应用。</translation>
    </message>
    <message>
        <source>Beauty Characters</source>
        <translation>美女角色</translation>
    </message>
    <message>
        <source>Copy Block</source>
        <translation>复制本页</translation>
    </message>
    <message>
        <source>Custom BG</source>
        <translation>自定义背景</translation>
    </message>
    <message>
        <source>Cute Characters</source>
        <translation>萌系角色</translation>
    </message>
    <message>
        <source>Duplicating current page...</source>
        <translation>正在复制当前页...</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>横版</translation>
    </message>
    <message>
        <source>Loading Resources...</source>
        <translation>正在加载素材...</translation>
    </message>
    <message>
        <source>New Block</source>
        <translation>新建一页</translation>
    </message>
    <message>
        <source>PLEASE CROP YOUR PHOTO!</source>
        <translation>请裁剪你的照片！</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近使用</translation>
    </message>
    <message>
        <source>Upload failed, please try again!</source>
        <translation>上传失败，请重试！</translation>
    </message>
    <message>
        <source>Upload successfull!</source>
        <translation>上传成功！</translation>
    </message>
    <message>
        <source>BG</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>CHAR</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>PROP</source>
        <translation>道具</translation>
    </message>
    <message>
        <source>FG</source>
        <translation>前景</translation>
    </message>
    <message>
        <source>TEXT</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Draw Clear</source>
        <translation>擦除</translation>
    </message>
    <message>
        <source>PHOTO</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>COLORS</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>EFFECT</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>DIALOG</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>FREETEXT</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Draw Clear BG</source>
        <translation>擦除背景</translation>
    </message>
    <message>
        <source>Draw Clear FG</source>
        <translation>擦除前景</translation>
    </message>
    <message>
        <source>Draw Clear Effect</source>
        <translation>擦除特效</translation>
    </message>
    <message>
        <source>PLEASE_ADD_MATERIAL</source>
        <translation>快去素材商店添加素材吧</translation>
    </message>
    <message>
        <source>Create Comic</source>
        <translation>开始创作</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>Material Shop</source>
        <translation>素材商店</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>草稿箱</translation>
    </message>
    <message>
        <source>Base Pack</source>
        <translation>基础包</translation>
    </message>
    <message>
        <source>Purchasing</source>
        <translation>购买中</translation>
    </message>
    <message>
        <source>Downloading resources</source>
        <translation>正在下载素材</translation>
    </message>
    <message>
        <source>START_CREATE</source>
        <translation>开始创作</translation>
    </message>
    <message>
        <source>This package cannot be downloaded.</source>
        <translation>该素材包无法下载。</translation>
    </message>
    <message>
        <source>The download was cancelled.</source>
        <translation>下载已取消。</translation>
    </message>
    <message>
        <source>Comic not found.</source>
        <translation>未找到该漫画。</translation>
    </message>
    <message>
        <source>Character not found.</source>
        <translation>未找到该角色。</translation>
    </message>
    <message>
        <source>bg not found.</source>
        <translation>未找到该背景。</translation>
    </message>
    <message>
        <source>The file&apos;s path is not allowed.</source>
        <translation>文件路径不被允许。</translation>
    </message>
    <message>
        <source>The password must have 6 to 15 characters.</source>
        <translation>密码须为6到15个字符。</translation>
    </message>
    <message>
        <source>This is not a valid phone number.</source>
        <translation>手机号码格式不正确。</translation>
    </message>
    <message>
        <source>Please fill in every field.</source>
        <translation>请填写完整。</translation>
    </message>
    <message>
        <source>Signing in with this platform failed.</source>
        <translation>第三方登录失败。</translation>
    </message>
    <message>
        <source>Signing in with this platform is not possible.</source>
        <translation>无法使用该平台登录。</translation>
    </message>
    <message>
        <source>This account is not bound.</source>
        <translation>该账号尚未绑定。</translation>
    </message>
    <message>
        <source>This is not a valid e-mail address.</source>
        <translation>邮箱地址格式不正确。</translation>
    </message>
    <message>
        <source>Ask for a code for this number first.</source>
        <translation>请先获取该号码的验证码。</translation>
    </message>
    <message>
        <source>%1 is not available on this device.</source>
        <translation>此设备无法使用%1。</translation>
    </message>
    <message>
        <source>%@ s</source>
        <translation>%@ 秒</translation>
    </message>
    <message>
        <source>Account Association</source>
        <translation>账号关联</translation>
    </message>
    <message>
        <source>Add a comment successfully!</source>
        <translation>评论成功！</translation>
    </message>
    <message>
        <source>An email with instructions has been sent to you.</source>
        <translation>我们已向你的邮箱发送了找回密码的说明。</translation>
    </message>
    <message>
        <source>Are you sure to unbind?</source>
        <translation>确定要解除绑定吗？</translation>
    </message>
    <message>
        <source>Associate</source>
        <translation>关联</translation>
    </message>
    <message>
        <source>Associate Email</source>
        <translation>关联邮箱</translation>
    </message>
    <message>
        <source>Associate Mobile Phone</source>
        <translation>关联手机</translation>
    </message>
    <message>
        <source>Association failed.</source>
        <translation>关联失败。</translation>
    </message>
    <message>
        <source>Associations</source>
        <translation>关联账号</translation>
    </message>
    <message>
        <source>Cancel association</source>
        <translation>取消关联</translation>
    </message>
    <message>
        <source>CheckCode can not be empty</source>
        <translation>验证码不能为空</translation>
    </message>
    <message>
        <source>Coins +%@</source>
        <translation>金币+%@</translation>
    </message>
    <message>
        <source>Coins +%@,</source>
        <translation>金币+%@,</translation>
    </message>
    <message>
        <source>Confirm password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Confirm password should be not empty.</source>
        <translation>确认密码不能为空。</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>恭喜你！</translation>
    </message>
    <message>
        <source>Edit avatar successfully!</source>
        <translation>头像修改成功！</translation>
    </message>
    <message>
        <source>Edit introductions successfully!</source>
        <translation>简介修改成功！</translation>
    </message>
    <message>
        <source>Edit nickname successfully!</source>
        <translation>昵称修改成功！</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>邮箱</translation>
    </message>
    <message>
        <source>Enter email to get password.</source>
        <translation>输入邮箱找回密码。</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Failed to associate with </source>
        <translation>关联失败：</translation>
    </message>
    <message>
        <source>Failed to cancel association with </source>
        <translation>取消关联失败：</translation>
    </message>
    <message>
        <source>Follow successfully!</source>
        <translation>关注成功！</translation>
    </message>
    <message>
        <source>Forgot Password</source>
        <translation>忘记密码</translation>
    </message>
    <message>
        <source>Forgot password?</source>
        <translation>忘记密码？</translation>
    </message>
    <message>
        <source>Gems +%@,</source>
        <translation>钻石+%@,</translation>
    </message>
    <message>
        <source>Get verified code</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>Go to login?</source>
        <translation>去登录吗？</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Input the registe Phone number</source>
        <translation>输入注册手机号</translation>
    </message>
    <message>
        <source>Like successfully!</source>
        <translation>点赞成功！</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Login Failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Login success</source>
        <translation>登录成功</translation>
    </message>
    <message>
        <source>Login...</source>
        <translation>登录中...</translation>
    </message>
    <message>
        <source>Mail/Username</source>
        <translation>邮箱/用户名</translation>
    </message>
    <message>
        <source>Mobile phone number.</source>
        <translation>手机号码</translation>
    </message>
    <message>
        <source>My ID</source>
        <translation>我的ID</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Not like a valid email address</source>
        <translation>这不像是有效的邮箱地址</translation>
    </message>
    <message>
        <source>Password should be not empty.</source>
        <translation>密码不能为空。</translation>
    </message>
    <message>
        <source>Passwords are not the same.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>手机</translation>
    </message>
    <message>
        <source>Phone number</source>
        <translation>手机号</translation>
    </message>
    <message>
        <source>PhoneNum can not be null!</source>
        <translation>手机号不能为空！</translation>
    </message>
    <message>
        <source>Please sign in:</source>
        <translation>请登录：</translation>
    </message>
    <message>
        <source>Publish successfully!</source>
        <translation>发布成功！</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>注册</translation>
    </message>
    <message>
        <source>Register Failed</source>
        <translation>注册失败</translation>
    </message>
    <message>
        <source>Register succeed!</source>
        <translation>注册成功！</translation>
    </message>
    <message>
        <source>RegisterTerms</source>
        <translation>注册即表示同意服务条款与隐私政策</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>重新发送</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>Set password (6-15 unit)</source>
        <translation>设置密码（6-15位）</translation>
    </message>
    <message>
        <source>Share app succeed!</source>
        <translation>分享应用成功！</translation>
    </message>
    <message>
        <source>Share comic successfully!</source>
        <translation>分享漫画成功！</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Sign In A Month</source>
        <translation>签到满一个月</translation>
    </message>
    <message>
        <source>Sign in successfully!</source>
        <translation>签到成功！</translation>
    </message>
    <message>
        <source>Skip&gt;&gt;</source>
        <translation>跳过&gt;&gt;</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Successfully associate phone number</source>
        <translation>手机号关联成功</translation>
    </message>
    <message>
        <source>Successfully associate with </source>
        <translation>关联成功：</translation>
    </message>
    <message>
        <source>Successfully cancel association with </source>
        <translation>已取消关联：</translation>
    </message>
    <message>
        <source>Terms &amp; Privacy</source>
        <translation>服务条款与隐私政策</translation>
    </message>
    <message>
        <source>This phone has been alreadly registed </source>
        <translation>该手机号已注册</translation>
    </message>
    <message>
        <source>This phone has not been registed yet</source>
        <translation>该手机号尚未注册</translation>
    </message>
    <message>
        <source>Today have not commented comic yet</source>
        <translation>今天还没有评论漫画</translation>
    </message>
    <message>
        <source>Today have not liked comic yet</source>
        <translation>今天还没有点赞漫画</translation>
    </message>
    <message>
        <source>Today have not published comic yet</source>
        <translation>今天还没有发布漫画</translation>
    </message>
    <message>
        <source>Today have not shared comic yet</source>
        <translation>今天还没有分享漫画</translation>
    </message>
    <message>
        <source>Total Sign In 7 Days</source>
        <translation>累计签到7天</translation>
    </message>
    <message>
        <source>Type Your Password</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Type Your Password Again</source>
        <translation>再次输入密码</translation>
    </message>
    <message>
        <source>Type something please.</source>
        <translation>请输入内容。</translation>
    </message>
    <message>
        <source>Search comic or user</source>
        <translation>搜索漫画或用户</translation>
    </message>
    <message>
        <source>Feature Category</source>
        <translation>精选分类</translation>
    </message>
    <message>
        <source>Hotest</source>
        <translation>最热</translation>
    </message>
    <message>
        <source>Show Onepage</source>
        <translation>我来秀一发</translation>
    </message>
    <message>
        <source>Topic items</source>
        <translation>画题素材</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>解除绑定</translation>
    </message>
    <message>
        <source>User should be not empty.</source>
        <translation>用户名不能为空。</translation>
    </message>
    <message>
        <source>Verification code</source>
        <translation>验证码</translation>
    </message>
    <message>
        <source>Verification email has been sent.</source>
        <translation>验证邮件已发送。</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>验证</translation>
    </message>
    <message>
        <source>Wechat</source>
        <translation>微信</translation>
    </message>
    <message>
        <source>Weibo</source>
        <translation>微博</translation>
    </message>
    <message>
        <source>You are in the author ranking!</source>
        <translation>你进入了作者排行榜！</translation>
    </message>
    <message>
        <source>You are in the comment ranking!</source>
        <translation>你进入了评论排行榜！</translation>
    </message>
    <message>
        <source>You are in the like ranking!</source>
        <translation>你进入了点赞排行榜！</translation>
    </message>
    <message>
        <source>You can't add special characters in it.</source>
        <translation>不能包含特殊字符。</translation>
    </message>
    <message>
        <source>Your comic is in the ranking!</source>
        <translation>你的漫画进入了排行榜！</translation>
    </message>
    <message>
        <source>Your email</source>
        <translation>你的邮箱</translation>
    </message>
    <message>
        <source>Your mobile phone number</source>
        <translation>你的手机号</translation>
    </message>
    <message>
        <source>coins</source>
        <translation>金币</translation>
    </message>
    <message>
        <source>password can not less than 6 unit</source>
        <translation>密码不能少于6位</translation>
    </message>
    <message>
        <source>AnimeText01</source>
        <translation>AnimeText01_zh</translation>
    </message>
    <message>
        <source>AnimeText02</source>
        <translation>AnimeText02_zh</translation>
    </message>
    <message>
        <source>AnimeText03</source>
        <translation>AnimeText03_zh</translation>
    </message>
    <message>
        <source>AnimeText04</source>
        <translation>AnimeText04_zh</translation>
    </message>
    <message>
        <source>AnimeText05</source>
        <translation>AnimeText05_zh</translation>
    </message>
    <message>
        <source>AnimeText06</source>
        <translation>AnimeText06_zh</translation>
    </message>
    <message>
        <source>exitGuide</source>
        <translation>exitGuide_zh</translation>
    </message>
    <message>
        <source>finishCourse</source>
        <translation>finishCourse_zh</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Already Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>匿名</translation>
    </message>
    <message>
        <source>Can't give a gift to yourself</source>
        <translation>不能给自己打赏</translation>
    </message>
    <message>
        <source>Cancel collection success</source>
        <translation>已取消收藏</translation>
    </message>
    <message>
        <source>Cancel follow success</source>
        <translation>已取消关注</translation>
    </message>
    <message>
        <source>Collection success</source>
        <translation>收藏成功</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>评论</translation>
    </message>
    <message>
        <source>Error, please try again later.</source>
        <translation>出错了，请稍后再试。</translation>
    </message>
    <message>
        <source>Everyone joins in Tessel,join in now</source>
        <translation>大家都在玩Tessel，快来加入吧</translation>
    </message>
    <message>
        <source>Failed to save image</source>
        <translation>保存图片失败</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Follow success</source>
        <translation>关注成功</translation>
    </message>
    <message>
        <source>Generating PNG ...</source>
        <translation>正在生成图片……</translation>
    </message>
    <message>
        <source>Gift</source>
        <translation>打赏</translation>
    </message>
    <message>
        <source>Give coins to the author</source>
        <translation>给作者打赏金币</translation>
    </message>
    <message>
        <source>Leave a Comment!</source>
        <translation>来抢沙发吧！</translation>
    </message>
    <message>
        <source>Like</source>
        <translation>赞</translation>
    </message>
    <message>
        <source>Liked</source>
        <translation>已赞</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Morecomments</source>
        <translation>更多评论</translation>
    </message>
    <message>
        <source>Other amount</source>
        <translation>其他数额</translation>
    </message>
    <message>
        <source>Please enter a whole number of coins above 0.</source>
        <translation>请输入大于0的整数金币。</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>举报</translation>
    </message>
    <message>
        <source>SaveImage</source>
        <translation>保存图片</translation>
    </message>
    <message>
        <source>Saved to your Photo Album!</source>
        <translation>已保存到相册！</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>分享</translation>
    </message>
    <message>
        <source>Share Comic</source>
        <translation>分享漫画</translation>
    </message>
    <message>
        <source>Publish Successfully</source>
        <translation>发布成功</translation>
    </message>
    <message>
        <source>Share it to your friends!</source>
        <translation>分享给你的朋友吧！</translation>
    </message>
    <message>
        <source>Share to</source>
        <translation>分享到</translation>
    </message>
    <message>
        <source>Comic group summary default</source>
        <translation>快来看看我的连载吧！</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Share failed.</source>
        <translation>分享失败。</translation>
    </message>
    <message>
        <source>1.前方出现一对情侣,你认为他们是?</source>
        <translation>1.前方出现一对情侣,你认为他们是?</translation>
    </message>
    <message>
        <source>2.如果河神送你一个道具,你会要?</source>
        <translation>2.如果河神送你一个道具,你会要?</translation>
    </message>
    <message>
        <source>3.一天晚上月黑风高,草丛中突然跳出:</source>
        <translation>3.一天晚上月黑风高,草丛中突然跳出:</translation>
    </message>
    <message>
        <source>4.以下哪个人会给你安全感:</source>
        <translation>4.以下哪个人会给你安全感:</translation>
    </message>
    <message>
        <source>5.一天你午睡醒来,发现自己穿越到了:</source>
        <translation>5.一天你午睡醒来,发现自己穿越到了:</translation>
    </message>
    <message>
        <source>6.前方出现坏人,你会大喊:</source>
        <translation>6.前方出现坏人,你会大喊:</translation>
    </message>
    <message>
        <source>桐人和亚丝娜</source>
        <translation>桐人和亚丝娜</translation>
    </message>
    <message>
        <source>张起灵和吴邪</source>
        <translation>张起灵和吴邪</translation>
    </message>
    <message>
        <source>塞巴斯蒂安和夏尔</source>
        <translation>塞巴斯蒂安和夏尔</translation>
    </message>
    <message>
        <source>只是两个路人</source>
        <translation>只是两个路人</translation>
    </message>
    <message>
        <source>随意门</source>
        <translation>随意门</translation>
    </message>
    <message>
        <source>恶魔果实</source>
        <translation>恶魔果实</translation>
    </message>
    <message>
        <source>初音的胖次</source>
        <translation>初音的胖次</translation>
    </message>
    <message>
        <source>一张刷不爆的信用卡</source>
        <translation>一张刷不爆的信用卡</translation>
    </message>
    <message>
        <source>皮卡丘</source>
        <translation>皮卡丘</translation>
    </message>
    <message>
        <source>草泥马</source>
        <translation>草泥马</translation>
    </message>
    <message>
        <source>丧尸</source>
        <translation>丧尸</translation>
    </message>
    <message>
        <source>波罗波罗蜜的至尊宝</source>
        <translation>波罗波罗蜜的至尊宝</translation>
    </message>
    <message>
        <source>隔壁的大哥哥</source>
        <translation>隔壁的大哥哥</translation>
    </message>
    <message>
        <source>百夜米迦尔</source>
        <translation>百夜米迦尔</translation>
    </message>
    <message>
        <source>我自己</source>
        <translation>我自己</translation>
    </message>
    <message>
        <source>Tessel娘</source>
        <translation>Tessel娘</translation>
    </message>
    <message>
        <source>长安 </source>
        <translation>长安 </translation>
    </message>
    <message>
        <source>艾恩葛朗特</source>
        <translation>艾恩葛朗特</translation>
    </message>
    <message>
        <source>木叶村</source>
        <translation>木叶村</translation>
    </message>
    <message>
        <source>神圣布里塔尼亚</source>
        <translation>神圣布里塔尼亚</translation>
    </message>
    <message>
        <source>救命呀！</source>
        <translation>救命呀！</translation>
    </message>
    <message>
        <source>不要！不要！！不要停！！！</source>
        <translation>不要！不要！！不要停！！！</translation>
    </message>
    <message>
        <source>去吧，比卡丘！</source>
        <translation>去吧，比卡丘！</translation>
    </message>
    <message>
        <source>凶手就是你！</source>
        <translation>凶手就是你！</translation>
    </message>
    <message>
        <source>您的二次元属性</source>
        <translation>您的二次元属性</translation>
    </message>
    <message>
        <source>Personality test</source>
        <translation>二次元属性测试</translation>
    </message>
    <message>
        <source>Start test</source>
        <translation>开始测试</translation>
    </message>
    <message>
        <source>Only one of my best friends to see the truth!Click to see!</source>
        <translation>只有我最好的朋友才能看到真相！点击查看！</translation>
    </message>
    <message>
        <source>After evaluation through Tessel, I turned out to be such a person...</source>
        <translation>经过Tessel的测评，原来我是这样的人……</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>我的金币</translation>
    </message>
    <message>
        <source>MyAccount</source>
        <translation>我的账户</translation>
    </message>
    <message>
        <source>MyCoins</source>
        <translation>我的金币</translation>
    </message>
    <message>
        <source>MyDiamonds</source>
        <translation>我的钻石</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>兑换</translation>
    </message>
    <message>
        <source>Exchange will spend</source>
        <translation>兑换将花费</translation>
    </message>
    <message>
        <source>diamond</source>
        <translation>钻石</translation>
    </message>
    <message>
        <source>Exchange coins or not ?</source>
        <translation>是否兑换金币？</translation>
    </message>
    <message>
        <source>Your diamonds are not enough to exchange, want more diamonds ?</source>
        <translation>您的钻石不足，想要更多钻石吗？</translation>
    </message>
    <message>
        <source>Coins can be used</source>
        <translation>金币可以用来</translation>
    </message>
    <message>
        <source>RedeemGift</source>
        <translation>兑换礼品</translation>
    </message>
    <message>
        <source>BuyMaterial</source>
        <translation>购买素材</translation>
    </message>
    <message>
        <source>PlayGame</source>
        <translation>玩游戏</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1金币</source>
        <translation>%1金币</translation>
    </message>
    <message>
        <source>myGold_dazibao</source>
        <translation>myGold_dazibao_zh</translation>
    </message>
    <message>
        <source>Share success!</source>
        <translation>分享成功！</translation>
    </message>
    <message>
        <source>Something went wrong.</source>
        <translation>出错了。</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>TEXT_SHARE_SUC</source>
        <translation>分享成功</translation>
    </message>
    <message>
        <source>TEXT_SHARE_FAI</source>
        <translation>分享失败：错误码 %ld，%@</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Thanks Your Gift, I Will Keep Going</source>
        <translation>感谢你的打赏，我会继续努力</translation>
    </message>
    <message>
        <source>Thanks for reporting.</source>
        <translation>感谢举报。</translation>
    </message>
    <message>
        <source>That's all.</source>
        <translation>已经到底了。</translation>
    </message>
    <message>
        <source>There seem to be an issue with your internet connection.</source>
        <translation>网络好像出了问题。</translation>
    </message>
    <message>
        <source>This manga can not be saved as an image!</source>
        <translation>这部漫画无法保存为图片！</translation>
    </message>
    <message>
        <source>Unfavorite</source>
        <translation>取消收藏</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>creates a masterpiece with Tessel </source>
        <translation>用Tessel创作了大作 </translation>
    </message>
    <message>
        <source>QQ</source>
        <translation>QQ好友</translation>
    </message>
    <message>
        <source>QZone</source>
        <translation>QQ空间</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook脸书</translation>
    </message>
    <message>
        <source>Twitter</source>
        <translation>Twitter推特</translation>
    </message>
    <message>
        <source>moments</source>
        <translation>朋友圈</translation>
    </message>
    <message>
        <source>CopyLink</source>
        <translation>复制链接</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>关注</translation>
    </message>
    <message>
        <source>Unfollow</source>
        <translation>取消关注</translation>
    </message>
    <message>
        <source>You can create your own comics in 5 minutes, comic, doujinshi,star,movie,all of the packages are in this APP, click to have surprise!</source>
        <translation>5分钟就能画出自己的漫画，漫画、同人、明星、电影素材应有尽有，快来试试吧！</translation>
    </message>
    <message>
        <source>LOADING_MATERIAL</source>
        <translation>正在加载素材…</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索素材</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>正在搜索…</translation>
    </message>
    <message>
        <source>SEARCH_HISTORY</source>
        <translation>搜索历史</translation>
    </message>
    <message>
        <source>CLEAR_HISTORY</source>
        <translation>清除搜索历史</translation>
    </message>
    <message>
        <source>NO_HISTORY</source>
        <translation>暂无搜索历史</translation>
    </message>
    <message>
        <source>found %@ results</source>
        <translation>找到 %@ 个结果</translation>
    </message>
    <message>
        <source>found nothing</source>
        <translation>没有找到相关素材</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>使用</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Download Failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Bought</source>
        <translation>购买成功</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>免费</translation>
    </message>
    <message>
        <source>people</source>
        <translation>人</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>已下载</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Total download</source>
        <translation>总下载</translation>
    </message>
    <message>
        <source>more&gt;&gt;</source>
        <translation>更多&gt;&gt;</translation>
    </message>
    <message>
        <source>You do not have enough coins or gems.</source>
        <translation>你的金币或钻石不足。</translation>
    </message>
    <message>
        <source>No packages here yet</source>
        <translation>这里还没有素材包</translation>
    </message>
    <message>
        <source>Downloads wait for Wi-Fi. Allow downloads on any network in the settings.</source>
        <translation>素材包只在 Wi-Fi 下下载，可在设置中允许使用移动网络下载。</translation>
    </message>
    <message>
        <source>Beauty shop</source>
        <translation>美型商店</translation>
    </message>
    <message>
        <source>KAMEHAMEHA!</source>
        <translation>嘿哈！</translation>
    </message>
    <message>
        <source>A bubble holds at most 500 characters.</source>
        <translation>一个对话框最多容纳500个字。</translation>
    </message>
    <message>
        <source>Some pictures could not be downloaded. They will be tried again next time.</source>
        <translation>部分图片无法下载，下次打开时会再试。</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>My page</source>
        <translation>我的主页</translation>
    </message>
    <message>
        <source>Followers</source>
        <translation>粉丝</translation>
    </message>
    <message>
        <source>Following</source>
        <translation>关注</translation>
    </message>
    <message>
        <source>Total %d comics</source>
        <translation>共%d部漫画</translation>
    </message>
    <message>
        <source>User Info Error</source>
        <translation>用户信息错误</translation>
    </message>
    <message>
        <source>Ability</source>
        <translation>能力</translation>
    </message>
    <message>
        <source>Go Test</source>
        <translation>去测试</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>地区</translation>
    </message>
    <message>
        <source>Blood Type</source>
        <translation>血型</translation>
    </message>
    <message>
        <source>Constellation</source>
        <translation>星座</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>女</translation>
    </message>
    <message>
        <source>Gene</source>
        <translation>基因</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>男</translation>
    </message>
    <message>
        <source>No picture can be enlarged</source>
        <translation>没有可以放大的图片</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>User Works</source>
        <translation>作品</translation>
    </message>
    <message>
        <source> comics</source>
        <translation>部漫画</translation>
    </message>
    <message>
        <source>Comics:</source>
        <translation>漫画：</translation>
    </message>
    <message>
        <source>Group_Comic</source>
        <translation>系列</translation>
    </message>
    <message>
        <source>Total </source>
        <translation>共</translation>
    </message>
    <message>
        <source>Comment2</source>
        <translation>评论</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Capricorn</source>
        <translation>摩羯座</translation>
    </message>
    <message>
        <source>Aquarius</source>
        <translation>水瓶座</translation>
    </message>
    <message>
        <source>Pisces</source>
        <translation>双鱼座</translation>
    </message>
    <message>
        <source>Aries</source>
        <translation>白羊座</translation>
    </message>
    <message>
        <source>Taurus</source>
        <translation>金牛座</translation>
    </message>
    <message>
        <source>Gemini</source>
        <translation>双子座</translation>
    </message>
    <message>
        <source>Cancer</source>
        <translation>巨蟹座</translation>
    </message>
    <message>
        <source>Leo</source>
        <translation>狮子座</translation>
    </message>
    <message>
        <source>Virgo</source>
        <translation>处女座</translation>
    </message>
    <message>
        <source>Libra</source>
        <translation>天秤座</translation>
    </message>
    <message>
        <source>Scorpio</source>
        <translation>天蝎座</translation>
    </message>
    <message>
        <source>Sagittarius</source>
        <translation>射手座</translation>
    </message>
    <message>
        <source>%@ Show</source>
        <translation>%@ 展示</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete the comic?</source>
        <translation>确定删除这个作品吗？</translation>
    </message>
    <message>
        <source>Delete the group?</source>
        <translation>确定删除这个连载吗？</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Follows</source>
        <translation>关注</translation>
    </message>
    <message>
        <source>Go Create</source>
        <translation>去创作</translation>
    </message>
    <message>
        <source>Me</source>
        <translation>我</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>My Draft</source>
        <translation>我的草稿</translation>
    </message>
    <message>
        <source>My Works</source>
        <translation>我的作品</translation>
    </message>
    <message>
        <source>New Group</source>
        <translation>新建连载</translation>
    </message>
    <message>
        <source>Not Published</source>
        <translation>未发布</translation>
    </message>
    <message>
        <source>Publishing</source>
        <translation>投稿中</translation>
    </message>
    <message>
        <source>Recommending</source>
        <translation>推荐中</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Unpublish</source>
        <translation>取消发布</translation>
    </message>
    <message>
        <source>Unpublish the comic?</source>
        <translation>确定取消发布这个作品吗？</translation>
    </message>
    <message>
        <source>Works</source>
        <translation>作品</translation>
    </message>
    <message>
        <source>You don&apos;t have any draft here.</source>
        <translation>这里还没有草稿。</translation>
    </message>
    <message>
        <source>You don&apos;t have comic yet, go create</source>
        <translation>你还没有作品，去创作吧</translation>
    </message>
    <message>
        <source>Add Tags:</source>
        <translation>添加标签：</translation>
    </message>
    <message>
        <source>Already too many tags.</source>
        <translation>标签已经够多了。</translation>
    </message>
    <message>
        <source>Color Picker</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Comic Preview</source>
        <translation>漫画预览</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Duplicated Unsuccessfuly!</source>
        <translation>复制失败！</translation>
    </message>
    <message>
        <source>EDIT TITLE</source>
        <translation>编辑标题</translation>
    </message>
    <message>
        <source>EDITING COMIC...</source>
        <translation>正在编辑漫画...</translation>
    </message>
    <message>
        <source>ENTER A TITLE</source>
        <translation>输入标题</translation>
    </message>
    <message>
        <source>Enter a tag please.</source>
        <translation>请至少选择一个标签。</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>翻转</translation>
    </message>
    <message>
        <source>GET STARTED!</source>
        <translation>开始创作吧！</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组合</translation>
    </message>
    <message>
        <source>Henshin</source>
        <translation>变身</translation>
    </message>
    <message>
        <source>Maximum of 30 blocks reached!</source>
        <translation>最多只能有{NUM}格哦！</translation>
    </message>
    <message>
        <source>BUTTON</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Save your work before Quit?</source>
        <translation>退出前保存作品吗？</translation>
    </message>
    <message>
        <source>SAVE &amp; QUIT</source>
        <translation>保存并退出</translation>
    </message>
    <message>
        <source>QUIT WITHOUT SAVING</source>
        <translation>不保存退出</translation>
    </message>
    <message>
        <source>Go ahead and create a manga strip!</source>
        <translation>开始创作一格漫画吧！</translation>
    </message>
    <message>
        <source>This is your manga index page.</source>
        <translation>这是你的漫画目录页。</translation>
    </message>
    <message>
        <source>My masterpiece</source>
        <translation>我的大作</translation>
    </message>
    <message>
        <source>Not Save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <source>Nothing changed!</source>
        <translation>没有改动！</translation>
    </message>
    <message>
        <source>Our server might be busy. Please try again.</source>
        <translation>服务器可能正忙，请再试一次。</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>总览</translation>
    </message>
    <message>
        <source>PUBLISH</source>
        <translation>发布</translation>
    </message>
    <message>
        <source>Please enter a valid title!</source>
        <translation>请输入有效的标题！</translation>
    </message>
    <message>
        <source>Publish Comic</source>
        <translation>发布漫画</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>SAVING CHANGES...</source>
        <translation>正在保存...</translation>
    </message>
    <message>
        <source>SAVING CREATED CHANGES...</source>
        <translation>正在保存创作...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Successfully Duplicated!</source>
        <translation>复制成功！</translation>
    </message>
    <message>
        <source>Successfully Removed!</source>
        <translation>删除成功！</translation>
    </message>
    <message>
        <source>TITLE</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>The next strip must be a manga strip!</source>
        <translation>这一格必须是漫画格！</translation>
    </message>
    <message>
        <source>There is an error, please try again later.</source>
        <translation>出错了，请稍后再试。</translation>
    </message>
    <message>
        <source>This is the last one!</source>
        <translation>这是最后一格了！</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>拆分</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>无标题</translation>
    </message>
    <message>
        <source>Your changes have been saved!</source>
        <translation>已保存！</translation>
    </message>
    <message>
        <source>Your manga has been published!</source>
        <translation>漫画已发布！</translation>
    </message>
    <message>
        <source>·LONG_PRESS_TO_SORT</source>
        <translation>·长按拖动可排序</translation>
    </message>
    <message>
        <source>Add to topic successfully!</source>
        <translation>已成功加入画题！</translation>
    </message>
    <message>
        <source>Author Ranking</source>
        <translation>作者排行</translation>
    </message>
    <message>
        <source>Comic Ranking</source>
        <translation>作品排行</translation>
    </message>
    <message>
        <source>Comment Ranking</source>
        <translation>吐槽排行</translation>
    </message>
    <message>
        <source>Like Ranking</source>
        <translation>点赞排行</translation>
    </message>
    <message>
        <source>Create new</source>
        <translation>画一张新的</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>Followed</source>
        <translation>已关注</translation>
    </message>
    <message>
        <source>Get {VALUE} points</source>
        <translation>获得 {VALUE} 积分</translation>
    </message>
    <message>
        <source>Total {VALUE} comments</source>
        <translation>共 {VALUE} 条吐槽</translation>
    </message>
    <message>
        <source>Total {VALUE} likes</source>
        <translation>共 {VALUE} 个赞</translation>
    </message>
    <message>
        <source>HotAuthor</source>
        <translation>热门作者</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>加载中</translation>
    </message>
    <message>
        <source>My Author Ranking</source>
        <translation>我的作者排行</translation>
    </message>
    <message>
        <source>My Comic Ranking</source>
        <translation>我的作品排行</translation>
    </message>
    <message>
        <source>My Comment Ranking</source>
        <translation>我的吐槽排行</translation>
    </message>
    <message>
        <source>My Like Ranking</source>
        <translation>我的点赞排行</translation>
    </message>
    <message>
        <source>Oh yeah! My author ranking has beaten {VALUE} in the universe.</source>
        <translation>耶！我的作者排行打败了全宇宙 {VALUE} 的人。</translation>
    </message>
    <message>
        <source>Oh yeah! My comic has beaten {VALUE} in the universe.</source>
        <translation>耶！我的作品打败了全宇宙 {VALUE} 的人。</translation>
    </message>
    <message>
        <source>Oh yeah! My comment ranking has beaten {VALUE} in the universe.</source>
        <translation>耶！我的吐槽排行打败了全宇宙 {VALUE} 的人。</translation>
    </message>
    <message>
        <source>Oh yeah! My like ranking has beaten {VALUE} in the universe.</source>
        <translation>耶！我的点赞排行打败了全宇宙 {VALUE} 的人。</translation>
    </message>
    <message>
        <source>Opps, I have been beaten by 99% people in the universe.</source>
        <translation>哎呀，我被全宇宙 99% 的人打败了。</translation>
    </message>
    <message>
        <source>Please input words to search comic or user</source>
        <translation>请输入要搜索的漫画或用户</translation>
    </message>
    <message>
        <source>Please select at least one tag!</source>
        <translation>请至少选择一个标签！</translation>
    </message>
    <message>
        <source>Publish TopicComic</source>
        <translation>画题来一张</translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation>排行榜</translation>
    </message>
    <message>
        <source>My ranking of following:</source>
        <translation>我在关注中的排名：</translation>
    </message>
    <message>
        <source>Ranking In Universe</source>
        <translation>全宇宙排名</translation>
    </message>
    <message>
        <source>Ranking Of Following</source>
        <translation>关注中排名</translation>
    </message>
    <message>
        <source>Ranking Rule</source>
        <translation>排行规则</translation>
    </message>
    <message>
        <source>Resources are busy or you might be offline, please try again later!</source>
        <translation>资源繁忙或网络不通，请稍后再试！</translation>
    </message>
    <message>
        <source>To Top</source>
        <translation>回到顶部</translation>
    </message>
    <message>
        <source>TopicList</source>
        <translation>画题列表</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>We got nothing.</source>
        <translation>什么也没找到。</translation>
    </message>
    <message>
        <source>You are RANKED {RANK}!</source>
        <translation>你排在第 {RANK} 名！</translation>
    </message>
    <message>
        <source>You don't have any comic, just start!</source>
        <translation>你还没有作品，快去画一张吧！</translation>
    </message>
    <message>
        <source>You have beaten {VALUE} people in the universe!</source>
        <translation>你打败了全宇宙 {VALUE} 的人！</translation>
    </message>
    <message>
        <source>Your comic are RANKED {RANK}!</source>
        <translation>你的作品排在第 {RANK} 名！</translation>
    </message>
    <message>
        <source>flowers :</source>
        <translation>粉丝：</translation>
    </message>
    <message>
        <source>product :</source>
        <translation>作品：</translation>
    </message>
    <message>
        <source>ComicRank</source>
        <translation>作品榜</translation>
    </message>
    <message>
        <source>UserRank</source>
        <translation>作者榜</translation>
    </message>
    <message>
        <source>Are you sure to quit</source>
        <translation>确定要退出吗</translation>
    </message>
    <message>
        <source>Character Editor</source>
        <translation>角色编辑</translation>
    </message>
    <message>
        <source>Character hasn&apos;t be saved</source>
        <translation>角色还没有保存</translation>
    </message>
    <message>
        <source>Character name can&apos;t be empty</source>
        <translation>角色名字不能为空</translation>
    </message>
    <message>
        <source>Characters Created</source>
        <translation>创建角色</translation>
    </message>
    <message>
        <source>Cloth Shop</source>
        <translation>服装商店</translation>
    </message>
    <message>
        <source>Clothes is absent.</source>
        <translation>衣服缺少这个方向的图片。</translation>
    </message>
    <message>
        <source>Create Manrole</source>
        <translation>创建男角色</translation>
    </message>
    <message>
        <source>Create Womanrole</source>
        <translation>创建女角色</translation>
    </message>
    <message>
        <source>Delete this character?</source>
        <translation>删除这个角色？</translation>
    </message>
    <message>
        <source>Denominate With Her</source>
        <translation>给角色起个名字</translation>
    </message>
    <message>
        <source>Give he a name</source>
        <translation>给他起个名字</translation>
    </message>
    <message>
        <source>Give her a name</source>
        <translation>给她起个名字</translation>
    </message>
    <message>
        <source>Have not save the character!</source>
        <translation>角色还没有保存！</translation>
    </message>
    <message>
        <source>Input character&apos;s name</source>
        <translation>输入角色的名字</translation>
    </message>
    <message>
        <source>KeyButtonBack</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>KeyButtonClear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Max 10 chars</source>
        <translation>最多10个字</translation>
    </message>
    <message>
        <source>My Character</source>
        <translation>我的角色</translation>
    </message>
    <message>
        <source>Reset character</source>
        <translation>重置角色</translation>
    </message>
    <message>
        <source>Save succeed</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Sorry, the count of characters can not more than 10</source>
        <translation>抱歉，角色不能超过10个</translation>
    </message>
    <message>
        <source>Sure to clean the character?</source>
        <translation>确定清空角色吗？</translation>
    </message>
    <message>
        <source>Sure to exit?</source>
        <translation>确定退出吗？</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>You have not character,go create</source>
        <translation>你还没有角色，去创建吧</translation>
    </message>
    <message>
        <source>accessories</source>
        <translation>饰品</translation>
    </message>
    <message>
        <source>actions</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>bodies</source>
        <translation>身体</translation>
    </message>
    <message>
        <source>clothes</source>
        <translation>服装</translation>
    </message>
    <message>
        <source>delete Character succeed!</source>
        <translation>删除角色成功！</translation>
    </message>
    <message>
        <source>dresses</source>
        <translation>套装</translation>
    </message>
    <message>
        <source>eyebrows</source>
        <translation>眉毛</translation>
    </message>
    <message>
        <source>eyes</source>
        <translation>眼睛</translation>
    </message>
    <message>
        <source>faces</source>
        <translation>脸型</translation>
    </message>
    <message>
        <source>facialsets</source>
        <translation>表情</translation>
    </message>
    <message>
        <source>features</source>
        <translation>五官特征</translation>
    </message>
    <message>
        <source>hairs</source>
        <translation>发型</translation>
    </message>
    <message>
        <source>hairsets</source>
        <translation>头饰</translation>
    </message>
    <message>
        <source>hands</source>
        <translation>手</translation>
    </message>
    <message>
        <source>head</source>
        <translation>头部</translation>
    </message>
    <message>
        <source>mouses</source>
        <translation>嘴巴</translation>
    </message>
    <message>
        <source>noses</source>
        <translation>鼻子</translation>
    </message>
    <message>
        <source>pants</source>
        <translation>裤子</translation>
    </message>
    <message>
        <source>shoes</source>
        <translation>鞋子</translation>
    </message>
    <message>
        <source>skirts</source>
        <translation>裙子</translation>
    </message>
    <message>
        <source>socks</source>
        <translation>袜子</translation>
    </message>
    <message>
        <source>tops</source>
        <translation>上衣</translation>
    </message>
    <message>
        <source>turn around</source>
        <translation>转身</translation>
    </message>
    <message>
        <source>DIY Cloth</source>
        <translation>服装</translation>
    </message>
    <message>
        <source>DIY Hair</source>
        <translation>发型</translation>
    </message>
    <message>
        <source>DIY Face</source>
        <translation>表情</translation>
    </message>
    <message>
        <source>DIY Feature</source>
        <translation>脸型</translation>
    </message>
    <message>
        <source>Need A Name</source>
        <translation>起个名字</translation>
    </message>
    <message>
        <source>LOAD_MATERIAL_ERROR</source>
        <translation>素材加载失败，点击重试</translation>
    </message>
    <message>
        <source>Add New Comic</source>
        <translation>添加新作品</translation>
    </message>
    <message>
        <source>Add To Group</source>
        <translation>添加到连载</translation>
    </message>
    <message>
        <source>Add comic</source>
        <translation>添加作品</translation>
    </message>
    <message>
        <source>Brief</source>
        <translation>简介</translation>
    </message>
    <message>
        <source>Comic Order</source>
        <translation>正序</translation>
    </message>
    <message>
        <source>Comic Reverse</source>
        <translation>倒序</translation>
    </message>
    <message>
        <source>Contribute</source>
        <translation>投稿</translation>
    </message>
    <message>
        <source>Contribute Successfully.</source>
        <translation>投稿成功</translation>
    </message>
    <message>
        <source>Contributed</source>
        <translation>已投稿</translation>
    </message>
    <message>
        <source>Drag To Sort</source>
        <translation>拖动排序</translation>
    </message>
    <message>
        <source>Edit Group</source>
        <translation>编辑连载</translation>
    </message>
    <message>
        <source>Edit Group Name</source>
        <translation>修改连载名称</translation>
    </message>
    <message>
        <source>FinishComic</source>
        <translation>已有作品</translation>
    </message>
    <message>
        <source>Go On</source>
        <translation>继续阅读</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>目录</translation>
    </message>
    <message>
        <source>NewComic</source>
        <translation>新建作品</translation>
    </message>
    <message>
        <source>No Comic here</source>
        <translation>还没有作品哦</translation>
    </message>
    <message>
        <source>No biref here</source>
        <translation>暂无简介</translation>
    </message>
    <message>
        <source>Select From Album</source>
        <translation>从相册选择</translation>
    </message>
    <message>
        <source>SerialApprove</source>
        <translation>连载已通过审核</translation>
    </message>
    <message>
        <source>SerialApprove%@%@</source>
        <translation>你的连载将于%@月%@日登上首页</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始阅读</translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation>订阅</translation>
    </message>
    <message>
        <source>Subscribe success</source>
        <translation>订阅成功</translation>
    </message>
    <message>
        <source>Subscribed</source>
        <translation>已订阅</translation>
    </message>
    <message>
        <source>Take Photo</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Track Info</source>
        <translation>作品轨迹</translation>
    </message>
    <message>
        <source>Type Group Name</source>
        <translation>输入连载名称</translation>
    </message>
    <message>
        <source>Creating Group</source>
        <translation>新建连载</translation>
    </message>
    <message>
        <source>Unsubscrib success</source>
        <translation>已取消订阅</translation>
    </message>
    <message>
        <source>tenThousands</source>
        <translation>万</translation>
    </message>
    <message>
        <source>WeChat</source>
        <translation>微信</translation>
    </message>
    <message>
        <source>Moments</source>
        <translation>朋友圈</translation>
    </message>
    <message>
        <source>Sina Weibo</source>
        <translation>新浪微博</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>分类</translation>
    </message>
    <message>
        <source>Latest</source>
        <translation>最新</translation>
    </message>
    <message>
        <source>There's no comments yet.</source>
        <translation>还没有评论</translation>
    </message>
    <message>
        <source>Topic</source>
        <translation>话题</translation>
    </message>
    <message>
        <source>New Comic</source>
        <translation>新作品</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>广场</translation>
    </message>
    <message>
        <source>Today dialy tasks have done</source>
        <translation>今日任务已全部完成</translation>
    </message>
    <message>
        <source>Daily Task:</source>
        <translation>每日任务：</translation>
    </message>
    <message>
        <source>Comic or User</source>
        <translation>搜索漫画或用户</translation>
    </message>
    <message>
        <source>Featured</source>
        <translation>精选</translation>
    </message>
    <message>
        <source>Reward:</source>
        <translation>奖励：</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>General</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Delete Cache</source>
        <translation>清除缓存</translation>
    </message>
    <message>
        <source>Download When Cellular</source>
        <translation>移动网络下载</translation>
    </message>
    <message>
        <source>Want Comment? Go Tessel</source>
        <translation>喜欢 Tessel？去评分</translation>
    </message>
    <message>
        <source>Recommend friends to Tessel</source>
        <translation>推荐给好友</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>You need login first</source>
        <translation>请先登录</translation>
    </message>
    <message>
        <source>Deleting..</source>
        <translation>正在清除..</translation>
    </message>
    <message>
        <source>Delete Cache Successful</source>
        <translation>清除缓存成功</translation>
    </message>
    <message>
        <source>Delete Cache Failing</source>
        <translation>清除缓存失败</translation>
    </message>
    <message>
        <source>Sure to logout?</source>
        <translation>确定退出登录？</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Oops</source>
        <translation>出错了</translation>
    </message>
    <message>
        <source>Allow Be Followed</source>
        <translation>允许被关注</translation>
    </message>
    <message>
        <source>AvatarDecorate</source>
        <translation>头像挂件</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中国</translation>
    </message>
    <message>
        <source>Content Locale</source>
        <translation>内容地区</translation>
    </message>
    <message>
        <source>Creation Mode</source>
        <translation>创作模式</translation>
    </message>
    <message>
        <source>ExchangeNow</source>
        <translation>立即兑换</translation>
    </message>
    <message>
        <source>FAQs</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Favourite</source>
        <translation>我的收藏</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>意见反馈</translation>
    </message>
    <message>
        <source>Go to have lucky draw</source>
        <translation>去抽奖吧</translation>
    </message>
    <message>
        <source>Last Update:</source>
        <translation>最后更新：</translation>
    </message>
    <message>
        <source>Multilayer Mode</source>
        <translation>多图层模式</translation>
    </message>
    <message>
        <source>New to try</source>
        <translation>新品尝鲜</translation>
    </message>
    <message>
        <source>No decorate now</source>
        <translation>暂无挂件</translation>
    </message>
    <message>
        <source>Notification Sound Effect</source>
        <translation>通知音效</translation>
    </message>
    <message>
        <source>Notify New Comment</source>
        <translation>新评论通知</translation>
    </message>
    <message>
        <source>OffDecorate</source>
        <translation>取下挂件</translation>
    </message>
    <message>
        <source>Popular select</source>
        <translation>人气精选</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>隐私</translation>
    </message>
    <message>
        <source>Show DanMaKu</source>
        <translation>显示弹幕</translation>
    </message>
    <message>
        <source>Single Layer Mode</source>
        <translation>单图层模式</translation>
    </message>
    <message>
        <source>Sound Effect</source>
        <translation>音效</translation>
    </message>
    <message>
        <source>Sure to exit ? </source>
        <translation>确定退出吗？</translation>
    </message>
    <message>
        <source>Tessel</source>
        <translation>Tessel</translation>
    </message>
    <message>
        <source>USA</source>
        <translation>美国</translation>
    </message>
    <message>
        <source>Use this Avatar decorate ?</source>
        <translation>使用这个头像挂件吗？</translation>
    </message>
    <message>
        <source>You have not saved changes</source>
        <translation>你还没有保存更改</translation>
    </message>
    <message>
        <source>Your coins are not enough to exchange</source>
        <translation>你的金币不足以兑换</translation>
    </message>
    <message>
        <source>Your diamonds are not enough to exchange</source>
        <translation>你的钻石不足以兑换</translation>
    </message>
    <message>
        <source>diamonds</source>
        <translation>钻石</translation>
    </message>
    <message>
        <source>Add New Address</source>
        <translation>新增收货地址</translation>
    </message>
    <message>
        <source>Address Editing</source>
        <translation>编辑收货地址</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>收货地址：</translation>
    </message>
    <message>
        <source>Area:</source>
        <translation>所在地区：</translation>
    </message>
    <message>
        <source>Being processed</source>
        <translation>处理中</translation>
    </message>
    <message>
        <source>CellPhone:</source>
        <translation>手机号码：</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Consignee</source>
        <translation>收货人</translation>
    </message>
    <message>
        <source>Continue to Exchange&gt;&gt;</source>
        <translation>继续兑换&gt;&gt;</translation>
    </message>
    <message>
        <source>Delete failed</source>
        <translation>删除失败</translation>
    </message>
    <message>
        <source>Delete the address?</source>
        <translation>确定删除该地址吗？</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>已发货</translation>
    </message>
    <message>
        <source>Delivery Destination</source>
        <translation>收货地址</translation>
    </message>
    <message>
        <source>Delivery Info</source>
        <translation>配送信息</translation>
    </message>
    <message>
        <source>Delivery Model</source>
        <translation>配送方式</translation>
    </message>
    <message>
        <source>Exchange Date</source>
        <translation>兑换日期</translation>
    </message>
    <message>
        <source>Exchange Record</source>
        <translation>兑换记录</translation>
    </message>
    <message>
        <source>ExchangeCount:</source>
        <translation>兑换数量：</translation>
    </message>
    <message>
        <source>Fail to summit order,please check order information!</source>
        <translation>订单提交失败，请检查订单信息！</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Information will sent to this phone</source>
        <translation>兑换信息将发送到此手机</translation>
    </message>
    <message>
        <source>Item Info</source>
        <translation>商品信息</translation>
    </message>
    <message>
        <source>Maybe you would like</source>
        <translation>猜你喜欢</translation>
    </message>
    <message>
        <source>Order Detail</source>
        <translation>订单详情</translation>
    </message>
    <message>
        <source>Order Info</source>
        <translation>订单信息</translation>
    </message>
    <message>
        <source>Order Num</source>
        <translation>订单号</translation>
    </message>
    <message>
        <source>Order Num:</source>
        <translation>订单号：</translation>
    </message>
    <message>
        <source>Order Status</source>
        <translation>订单状态</translation>
    </message>
    <message>
        <source>OrderFill</source>
        <translation>填写订单</translation>
    </message>
    <message>
        <source>PhoneNumber can not be empty!</source>
        <translation>手机号码不能为空！</translation>
    </message>
    <message>
        <source>Please enter the address.</source>
        <translation>请填写详细地址。</translation>
    </message>
    <message>
        <source>Please enter the post code.</source>
        <translation>请填写邮政编码。</translation>
    </message>
    <message>
        <source>Please enter the recipient.</source>
        <translation>请填写收货人。</translation>
    </message>
    <message>
        <source>Please fill address</source>
        <translation>请填写收货地址</translation>
    </message>
    <message>
        <source>Please input correct phoneNumber!</source>
        <translation>请输入正确的手机号码！</translation>
    </message>
    <message>
        <source>Please pick your area.</source>
        <translation>请选择所在地区。</translation>
    </message>
    <message>
        <source>Postcode:</source>
        <translation>邮政编码：</translation>
    </message>
    <message>
        <source>Quantity:x</source>
        <translation>数量：x</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>已收货</translation>
    </message>
    <message>
        <source>Recipient:</source>
        <translation>收货人：</translation>
    </message>
    <message>
        <source>Retain</source>
        <translation>剩余</translation>
    </message>
    <message>
        <source>Say something to us</source>
        <translation>给我们留言</translation>
    </message>
    <message>
        <source>Selecting Address</source>
        <translation>选择收货地址</translation>
    </message>
    <message>
        <source>Submit Order</source>
        <translation>提交订单</translation>
    </message>
    <message>
        <source>Sure to submit order ?</source>
        <translation>确定提交订单吗？</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>联系电话</translation>
    </message>
    <message>
        <source>The exchange count can not be zero!</source>
        <translation>兑换数量不能为零！</translation>
    </message>
    <message>
        <source>The exchange count is large than item count in mall!</source>
        <translation>兑换数量超过了商城库存！</translation>
    </message>
    <message>
        <source>This exchange will spend</source>
        <translation>本次兑换将花费</translation>
    </message>
    <message>
        <source>TotalPrice:</source>
        <translation>总价：</translation>
    </message>
    <message>
        <source>Your coins are less than the price of the order!</source>
        <translation>你的金币不足以支付本订单！</translation>
    </message>
    <message>
        <source>Your order have submitted succeed!</source>
        <translation>你的订单已提交成功！</translation>
    </message>
    <message>
        <source>gems</source>
        <translation>钻石</translation>
    </message>
    <message>
        <source>goldCoin</source>
        <translation>金币</translation>
    </message>
    <message>
        <source>remarks:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>price:</source>
        <translation>原价：</translation>
    </message>
    <message>
        <source>Yuan</source>
        <translation>元</translation>
    </message>
    <message>
        <source>exchangeNum</source>
        <translation>人已兑换</translation>
    </message>
    <message>
        <source>Come From</source>
        <translation>来自：</translation>
    </message>
    <message>
        <source>Only remain</source>
        <translation>仅剩</translation>
    </message>
    <message>
        <source>unit</source>
        <translation>件</translation>
    </message>
    <message>
        <source>Exchanged</source>
        <translation>已兑换</translation>
    </message>
    <message>
        <source>Countdown: {HH}Hor {MM}Min {SS}Sec</source>
        <translation>倒计时：{HH}时{MM}分{SS}秒</translation>
    </message>
    <message>
        <source>Time To End</source>
        <translation>距结束</translation>
    </message>
    <message>
        <source>Limit Exchange</source>
        <translation>限时兑换</translation>
    </message>
    <message>
        <source>Master Edit</source>
        <translation>大师定制</translation>
    </message>
    <message>
        <source>Tessel Cargo</source>
        <translation>Tessel 百货</translation>
    </message>
    <message>
        <source>Gift Exchange</source>
        <translation>礼券兑换</translation>
    </message>
    <message>
        <source>Luky Lottery</source>
        <translation>幸运抽奖</translation>
    </message>
    <message>
        <source>Mall</source>
        <translation>商城</translation>
    </message>
    <message>
        <source>My Coins:</source>
        <translation>我的金币：</translation>
    </message>
    <message>
        <source>Exchange Record&gt;&gt;</source>
        <translation>兑换记录&gt;&gt;</translation>
    </message>
    <message>
        <source>See I Can Exchange</source>
        <translation>只看我能兑换</translation>
    </message>
    <message>
        <source>ItemDetail</source>
        <translation>商品详情</translation>
    </message>
    <message>
        <source>ExchangeNow</source>
        <translation>立即兑换</translation>
    </message>
    <message>
        <source>Lucky draw</source>
        <translation>抽奖</translation>
    </message>
    <message>
        <source>Recomment</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>ItemInfo</source>
        <translation>商品信息</translation>
    </message>
    <message>
        <source>Mall activities and exchange product have nothing to do with the equipment manufacturer.</source>
        <translation>商城活动及兑换商品与设备制造商无关。</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>生日</translation>
    </message>
    <message>
        <source>EditConstellation</source>
        <translation>编辑生日</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Forward the Qrcode,recomment friends to Tessel</source>
        <translation>转发二维码，推荐好友加入 Tessel</translation>
    </message>
    <message>
        <source>Input Your Introduction</source>
        <translation>输入你的简介</translation>
    </message>
    <message>
        <source>Input Your Nickname</source>
        <translation>输入你的昵称</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>简介</translation>
    </message>
    <message>
        <source>Labels have changed</source>
        <translation>标签已修改</translation>
    </message>
    <message>
        <source>Modify Introduction</source>
        <translation>修改简介</translation>
    </message>
    <message>
        <source>Modify Nickname</source>
        <translation>修改昵称</translation>
    </message>
    <message>
        <source>My Followed</source>
        <translation>我的关注</translation>
    </message>
    <message>
        <source>MyLabels</source>
        <translation>我的标签</translation>
    </message>
    <message>
        <source>Nickname</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>QRCode Reader not supported by the current device</source>
        <translation>当前设备不支持扫描二维码</translation>
    </message>
    <message>
        <source>QRCode</source>
        <translation>二维码</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>扫一扫</translation>
    </message>
    <message>
        <source>Sorry, can't recognize this QRCode.</source>
        <translation>抱歉，无法识别此二维码。</translation>
    </message>
    <message>
        <source>The custom tag is not greater than 15 words</source>
        <translation>自定义标签不能超过15个字</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>型</translation>
    </message>
    <message>
        <source>You have not saved</source>
        <translation>你还没有保存</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>好的</translation>
    </message>
    <message>
        <source>+自定义</source>
        <translation>+自定义</translation>
    </message>
    <message>
        <source>每日签到</source>
        <translation>每日签到</translation>
    </message>
    <message>
        <source>向朋友推荐Tessel</source>
        <translation>向朋友推荐Tessel</translation>
    </message>
    <message>
        <source>购买成功</source>
        <translation>购买成功</translation>
    </message>
    <message>
        <source>市辖区</source>
        <translation>市辖区</translation>
    </message>
    <message>
        <source>市辖县</source>
        <translation>市辖县</translation>
    </message>
    <message>
        <source>县</source>
        <translation>县</translation>
    </message>
</context>
<context>
    <name>HomeTabController</name>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Square</source>
        <translation>广场</translation>
    </message>
    <message>
        <source>Daily</source>
        <translation>每日</translation>
    </message>
    <message>
        <source>Me</source>
        <translation>我的</translation>
    </message>
</context>
<context>
    <name>NavigationBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>RefreshControl</name>
    <message>
        <source>Pull down to refresh</source>
        <translation>下拉刷新</translation>
    </message>
    <message>
        <source>Release to refresh</source>
        <translation>松开刷新</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>LoadMoreControl</name>
    <message>
        <source>Load more</source>
        <translation>加载更多</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
    <message>
        <source>No more data</source>
        <translation>没有更多了</translation>
    </message>
</context>
<context>
    <name>ViewController</name>
    <message>
        <source>Photos</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ImagePickerController</name>
    <message>
        <source>Square</source>
        <translation>正方形</translation>
    </message>
    <message>
        <source>Move and Scale</source>
        <translation>移动和缩放</translation>
    </message>
</context>
<context>
    <name>PhotoEditViewController</name>
    <message>
        <source>Filter</source>
        <translation>滤镜</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
</context>
</TS>
