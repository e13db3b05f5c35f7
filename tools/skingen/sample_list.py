"""The sample festival list laid into a new widget folder: a few entries of every
kind, written exactly as the editor's list writer writes a file (ANSI form in
GB18030, LF line ends, each section opened by its label comment and header), so
that loading it and saving it again gives the same bytes."""

SECTIONS = (
    ("农历生日", "LunarBirth", [
        "19550826|爸爸|爸爸%d岁生日",
        "19580109|妈妈|妈妈%d岁生日",
        "19310316|奶奶|奶奶%d岁大寿",
    ]),
    ("公历生日", "SolarBirth", [
        "19851213|小明|小明%d岁生日",
        "19900501|阿丽|阿丽%d岁生日，记得订蛋糕",
        "20180214|朵朵|朵朵%d岁啦",
    ]),
    ("农历节日", "Lunar", [
        "00000202|龙抬头|理发",
        "00000707|七夕|给她准备礼物",
        "00001208|腊八|喝腊八粥",
        "00001223|小年|祭灶、扫尘",
    ]),
    ("公历节日", "Solar", [
        "00000214|情人节|订餐厅",
        "00000312|植树节|种一棵树",
        "00001224|平安夜|送苹果",
    ]),
    ("农历假日", "LunarHoliday", [
        "00000101|春节|放假",
        "00000505|端午节|放假",
        "00000815|中秋节|放假",
    ]),
    ("公历假日", "SolarHoliday", [
        "00000101|元旦|放假",
        "00000501|劳动节|放假",
        "00001001|国庆节|放假七天",
    ]),
    ("公历提醒", "SolarRemind", [
        "1|每周|周一例会 9:00",
        "3|每周|游泳",
        "5|每周|写周报",
        "6|每周|大扫除",
        "1|每月|交房租",
        "15|每月|还信用卡",
        "31|每月|月底对账",
        "20270206|倒计|距春节还有%d天",
        "20261231|倒计|距跨年还有%d天",
        "20300601|倒计|还有%d天",
        "20200801|顺计|相识%d天",
        "20260101|顺计|新年计划已坚持%d天",
    ]),
)


def text():
    lines = []
    for label, name, records in SECTIONS:
        lines.append("#" + label)
        lines.append("[" + name + "]")
        lines.extend(records)
    return "".join(line + "\n" for line in lines)


def file_bytes():
    return text().encode("gb18030")
