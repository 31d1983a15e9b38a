<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>Tessel</name>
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
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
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
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <source>Manga</source>
        <translation>漫画</translation>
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
</context>
</TS>
