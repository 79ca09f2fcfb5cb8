<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TirmunaQuery</name>
    <message>
        <source>No space left on device</source>
        <translation>设备上没有空间</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁盘配额</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>文件过大</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>管道已断开</translation>
    </message>
    <message>
        <source>Bad file descriptor</source>
        <translation>错误的文件描述符</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>输入/输出错误</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>资源暂时不可用</translation>
    </message>
    <message>
        <source>system error %1</source>
        <translation>系统错误 %1</translation>
    </message>
    <message>
        <source>write error: %1</source>
        <translation>写入错误：%1</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>请尝试执行“%1 --help”来获取更多信息。</translation>
    </message>
    <message>
        <source>Looks up which foods should not be eaten together, and why.

A query is a food (猪肉) or a pair joined by 和, 与, a space or + (柿子和螃蟹).
Exit status: 0 when something was found, 1 when nothing was, 2 on a usage error,
3 when the output could not be written.</source>
        <translation>查询哪些食物不宜同食，以及原因。

查询词是一种食物（猪肉），
或用“和”“与”、空格或 + 连接的两种食物（柿子和螃蟹）。
退出状态：查到内容时为 0，没有查到时为 1，用法错误时为 2，
无法写出结果时为 3。</translation>
    </message>
    <message>
        <source>QUERY...</source>
        <translation>查询词...</translation>
    </message>
    <message>
        <source>missing query</source>
        <translation>缺少查询词</translation>
    </message>
    <message>
        <source>give either a query, --lines or --pairs</source>
        <translation>查询词、--lines 和 --pairs 只能给出其中之一</translation>
    </message>
    <message>
        <source>Usage: </source>
        <translation>用法：</translation>
    </message>
    <message>
        <source>[options] QUERY...</source>
        <translation>[选项] 查询词...</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>Print this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source>Print the program&apos;s name and version.</source>
        <translation>显示程序名称和版本。</translation>
    </message>
    <message>
        <source>Print the whole knowledge base, one entry per line (%1 lines).</source>
        <translation>输出整个知识库，每条一行（共 %1 行）。</translation>
    </message>
    <message>
        <source>Print the labels of the pair list, in order (%1 lines).</source>
        <translation>按顺序输出食物对列表的各项（共 %1 行）。</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>The food or pair to look up; several words are joined
with spaces. Use -- before a query that starts with &quot;-&quot;.</source>
        <translation>要查询的食物或食物对；多个词以空格连接。
以“-”开头的查询词前请加 --。</translation>
    </message>
    <message>
        <source>Traditional beliefs, not medical advice: if unwell or on medicine, ask a doctor.</source>
        <translation>所收条目为民间传统说法，并非医疗建议：如有不适或正在服药，请咨询医生。</translation>
    </message>
</context>
</TS>
