#!/usr/bin/env python3
"""Writes the sample race programme of data/races/ (run once; the output is committed).

The programme is ours: invented racecourses, invented race names and conditions. It honours what
the game's rules fix: the races the rules name by index at the calendar slots they name, the
number of graded races in each category of the race plan, the racecourse id groups and a home
racecourse for every meeting week. tools/race_writer.cpp turns the text into RZQDATA5.RZQ.

Usage: tools/gen_race_programme.py [output folder, default data/races]
"""

import os
import random
import re
import sys

SEED = 20240815
rng = random.Random(SEED)

DIST = [1000, 1100, 1200, 1300, 1400, 1450, 1500, 1600, 1700, 1800, 1850, 1900, 1950, 2000, 2100,
        2200, 2300, 2400, 2500, 2600, 2700, 2800, 3000, 3100, 3200, 3300, 3600, 4000]
PRIZES = [500, 510, 600, 700, 750, 800, 900, 990, 1000, 1050, 1060, 1400, 1450, 1500, 1600, 1800,
          1900, 2000, 2400, 2450, 2500, 3000, 3200, 3500, 3800, 3900, 4000, 4100, 4200, 4300, 4400,
          4500, 4600, 4700, 5000, 5200, 5300, 5400, 5500, 5800, 6000, 6100, 6200, 6400, 6500, 7000,
          7100, 7500, 8000, 8500, 8900, 9000, 9200, 9400, 9700, 10000, 11200, 13000, 13200, 14000,
          15000, 18000, 25000, 30000, 43000]
RACE_COUNT = 2467

# Graded races per category of the race plan: (grade, circuit) -> count; circuit 0 home, 3, 4, 5.
GRADED_COUNTS = {(10, 0): 21, (10, 3): 102, (10, 4): 66, (10, 5): 8,
                 (9, 0): 33, (9, 3): 115, (9, 4): 49, (9, 5): 8,
                 (8, 0): 64, (8, 3): 96, (8, 4): 71, (8, 5): 30}


# ---- Race slot codes ------------------------------------------------------------------------------

def make_code(week_of_year, typ, day, number):
    period, week = divmod(week_of_year, 4)
    c = (period << 12) | (week << 10)
    if typ <= 2:
        c |= (typ << 3) | (day << 5) | (number << 6)
    elif typ in (3, 4):
        c |= (3 << 3) | ((1 if typ == 4 else 0) << 5) | (number << 6)
    else:
        c |= (3 << 3) | ((number + 14) << 6)
    return c


def decode(c):
    week_of_year = (c >> 12) * 4 + ((c >> 10) & 3)
    field = (c >> 3) & 3
    num = (c >> 6) & 15
    if field < 3:
        return week_of_year, field, (c >> 5) & 1, num
    if num > 13:
        return week_of_year, 5, 0, num - 14
    return week_of_year, 3 + ((c >> 5) & 1), 0, num


# ---- Invented names -----------------------------------------------------------------------------

MORAE = ("ア イ ウ エ オ カ キ ク ケ コ サ シ ス セ ソ タ チ テ ト ナ ニ ネ ノ ハ ヒ フ ホ マ ミ ム メ "
         "モ ラ リ ル レ ロ ヴァ ヴィ ヴェ ガ ギ グ ゲ ゴ ザ ジ ゼ ダ デ ド バ ビ ベ ボ パ ピ ペ "
         "ティ ディ フィ フェ ジェ シェ チェ").split()
TAILS = ["", "", "", "ン", "ー", "ル", "ス", "ア"]
# Pieces of real race names that an invented word must not contain.
BLOCKED = ["ダービー", "オークス", "スワン", "ローズ", "セント", "アイビス", "フローラ", "シリウス",
           "カペラ", "エルム", "アルテミス", "サウジ", "ドバイ", "ホープ", "ラジオ", "シンザン",
           "マーメイド", "ユニコーン", "プロキオン", "アンタレス", "レパード", "クイーン", "キング",
           "ターコイズ", "ファンタジー", "デイリー", "ニュージー", "アメリカ", "アルゼンチン",
           "チャレンジ", "マイラーズ", "ダイオライト", "マリーン", "ブリーダーズ", "ジャパン",
           "エンプレス", "サマー", "ガーネット", "ポラリス", "アンドロメダ", "ベテルギウス",
           "ジュライ", "サセックス", "エクリプス", "ロイヤル", "アスコット", "ベルモント",
           "トラヴァーズ", "プリークネス", "ケンタッキー", "ガネー", "イスパーン", "ヴェルメイユ",
           "ロンシャン", "メルボルン", "コックス", "マッキノン", "ジョージ", "エリザベス"]

_used_words = set()


def invent_word(min_morae=3, max_morae=5):
    while True:
        n = rng.randint(min_morae, max_morae)
        word = "".join(rng.choice(MORAE) for _ in range(n - 1)) + rng.choice(MORAE) + rng.choice(TAILS)
        if len(word) > 7 or word in _used_words:
            continue
        if any(b in word for b in BLOCKED):
            continue
        _used_words.add(word)
        return word


SUFFIX_SHORT = {"ステークス": "Ｓ", "カップ": "Ｃ", "ハンデキャップ": "Ｈ", "トロフィー": "Ｔ"}


def race_name(suffixes):
    suffix = rng.choice(suffixes)
    word = invent_word()
    long = word + suffix
    short = word + SUFFIX_SHORT.get(suffix, suffix)
    return short, long


AGE_LABELS = ["２歳", "３歳", "３歳以上", "４歳以上"]
CLASS_LABELS = {0: "新馬", 1: "未勝利", 2: "５００万下", 4: "１０００万下", 6: "１６００万下"}


# ---- Racecourses ------------------------------------------------------------------------------

HOME_NAMES = ["朱雀", "月影", "瑞穂", "蒼波", "玄武", "青葉", "翠霞", "白鳳", "星見",
              "雲雀"]
LOCAL_NAMES = ["北辰", "若菜", "大潮", "霞沢", "桔梗", "磯風", "黒潮", "南風", "光丘", "桜浜",
               "陽炎", "鶴見", "松籟", "汐見", "遠野", "風花", "東雲"]


class Course:
    def __init__(self, cid, name, kind):
        self.id = cid
        self.name = name
        self.kind = kind
        self.turf = set()
        self.dirt = set()
        self.layout = rng.randint(0, 1)
        self.turf_flags = rng.randint(0, 15)
        self.dirt_flags = rng.randint(0, 15)
        self.turf_straight = rng.randint(28, 63)
        self.dirt_straight = rng.randint(26, 50)


def build_courses():
    courses = []
    # Main racecourses 0-9: two of each home meeting's core (kinds 0 and 1), the rest kind 2.
    kinds = {0: 0, 8: 0, 4: 1, 5: 1}
    for i in range(10):
        courses.append(Course(i, HOME_NAMES[i], kinds.get(i, 2)))
    # 10-28 the American circuit, 29 the desert course, 30-48 Europe (30-31 Ireland, 32-42 Britain,
    # 43-47 France, 48 Germany), 49 Oceania, 50 Hong Kong.
    for i in range(10, 29):
        courses.append(Course(i, invent_word(3, 4) + rng.choice(["パーク", "ダウンズ", "フィールズ"]), 3))
    courses.append(Course(29, invent_word(3, 4) + "競走場", 7))
    for i in range(30, 49):
        courses.append(Course(i, invent_word(3, 5), 4))
    courses.append(Course(49, invent_word(3, 4) + "パーク", 5))
    courses.append(Course(50, invent_word(3, 4) + "ヴァレー", 6))
    for i in range(51, 68):
        courses.append(Course(i, LOCAL_NAMES[i - 51], 8 + (i - 51) % 8))
    for c in courses:
        assert len(c.name.encode("cp932")) <= 23, c.name
    return courses


# The home racecourse of each meeting type (0, 1, 2) in each week of the year. Type 2 follows its
# week groups; types 0 and 1 run every week.
def build_meetings():
    rows = []
    for w in range(52):
        if w < 8:
            t0, t1 = 0, (5 if w < 4 else 4)
        elif w < 16:
            t0, t1 = 8, 5
        elif w < 20:
            t0, t1 = 0, 4
        elif w < 24:
            t0, t1 = 8, 4
        elif w < 28:
            t0, t1 = 8, 9
        elif w < 36:
            t0, t1 = 1, 6
        elif w < 40:
            t0, t1 = 8, 5
        elif w < 48:
            t0, t1 = 0, 4
        else:
            t0, t1 = 8, 5
        if w < 8:
            t2 = 1
        elif w < 13:
            t2 = 3
        elif w < 20:
            t2 = 6
        elif w < 23:
            t2 = 3
        elif w < 31:
            t2 = 7
        elif w < 39:
            t2 = 2
        elif w < 47:
            t2 = 9
        else:
            t2 = 3
        rows.append((t0, t1, t2))
    return rows


# ---- Races ---------------------------------------------------------------------------------------

class Race:
    def __init__(self, grade, age, surface, dist, **kw):
        self.index = kw.get("index")
        self.grade = grade
        self.age = age
        self.sex = kw.get("sex", 0)
        self.surface = surface
        self.dist = dist
        self.openness = kw.get("openness", 0)
        self.mixed = kw.get("mixed", 1)
        self.fsize = kw.get("fsize", 2)
        self.wrule = kw.get("wrule", 1)
        self.prize = kw.get("prize")
        self.right = kw.get("right", 0)
        self.course = kw.get("course")
        self.bweight = kw.get("bweight")
        self.flag14 = kw.get("flag14", 0)
        self.hide = kw.get("hide", 0)
        self.venue = kw.get("venue", 0)
        self.short = kw.get("short")
        self.long = kw.get("long")
        self.slots = []
        self.key = kw.get("key")   # generic races with equal keys share one record


def prize_index(value):
    return PRIZES.index(value)


def default_prize(grade, typ):
    if grade == 10:
        return rng.choice([9000, 9200, 9400, 9700, 10000, 11200]) if typ <= 2 else \
            rng.choice([6000, 6500, 7000, 7500, 8000, 8500, 8900, 9000, 10000, 13000])
    if grade == 9:
        return rng.choice([5000, 5200, 5300, 5400, 5500, 5800, 6000, 6200]) if typ <= 2 else \
            rng.choice([3000, 3200, 3500, 3800, 4000, 4500, 5000])
    if grade == 8:
        return rng.choice([3800, 3900, 4000, 4100, 4200, 4300, 4400, 4500]) if typ <= 2 else \
            rng.choice([2000, 2400, 2450, 2500, 3000, 3200])
    return {0: 700, 1: 510, 2: 990, 3: 1050, 4: 1400, 5: 1500, 6: 1800, 7: 2400}[grade]


def base_weight(age):
    return {0: 54, 1: 56, 2: 57, 3: 57}[age]


def suffixes_for(grade, typ):
    if typ == 3:
        return ["ステークス", "ハンデキャップ", "カップ", "ステークス"]
    if typ == 4:
        return ["ステークス", "賞", "カップ", "トロフィー"]
    if typ == 5:
        return ["記念", "杯", "賞", "カップ", "特別"]
    if grade == 10:
        return ["大賞典", "記念", "優勝杯", "カップ", "ステークス"]
    if grade >= 8:
        return ["ステークス", "記念", "賞", "カップ", "ハンデキャップ"]
    return ["ステークス", "特別", "賞", "ハンデキャップ"]


class Programme:
    def __init__(self):
        self.courses = build_courses()
        self.meetings = build_meetings()
        self.slots = {}          # slot code -> Race
        self.races = []          # every Race object
        self.named = []          # (index, code) pairs fixed by the rules
        self.named_props = []    # (index, property, value) that the rules imply

    # Places a race in a slot (the slot must be free).
    def place(self, race, code):
        assert code not in self.slots, hex(code)
        wk, typ, day, num = decode(code)
        if typ <= 2:
            race.course = self.meetings[wk][typ]
        race.slots.append(code)
        self.slots[code] = race
        if race not in self.races:
            self.races.append(race)

    def free_main_slots(self, weeks, types=(0, 1, 2), days=(0, 1)):
        out = []
        for w in weeks:
            for t in types:
                for d in days:
                    c = make_code(w, t, d, 9)
                    if c not in self.slots:
                        out.append(c)
        return out

    def free_circuit_slots(self, weeks, typ):
        out = []
        for w in weeks:
            for n in range(14 if typ in (3, 4) else 2):
                c = make_code(w, typ, 0, n)
                if c not in self.slots:
                    out.append(c)
        return out


def finish_race(p, race, typ):
    if race.prize is None:
        race.prize = default_prize(race.grade, typ)
    if race.bweight is None:
        race.bweight = base_weight(race.age)
    if race.short is None:
        race.short, race.long = race_name(suffixes_for(race.grade, typ))


# ---- Home races that the rules name ----------------------------------------------------------------

# The three-year-olds' grade ones have sixteen places (field size code 2): the main-race pass
# plans them to 18-20 horses, so a horse or two that falls out before the entry (a rest, an
# injury) still leaves the field full; with eighteen places one such horse left a place empty.
CLASSIC_FIELD = 2

# The winter dirt mile (1590) and the spring sprint (735) have fourteen places (field size code
# 1): only one division of the best older horses plans each (the dirt horses, the sprinters and
# milers), and early in the year, before the year's races of that division have made new graded
# winners, sixteen were not always found.
EARLY_DIVISION_FIELD = 1

# The two-year-olds' grade ones and the three-year-olds' mile (725) have twelve places (field
# size code 0). Only the race choice of the open-class two- and three-year-olds looks for them,
# and it plans at most 80 % of a grade one's places itself; the main-race pass then plans the
# light records up to 12-14 horses and passes over a grade one that already holds twelve (725 is
# not one of the three-year-olds' classics that it fills to 18-20). Eighteen places were never
# full; twelve always are.
SMALL_GRADE_ONE_FIELD = 0

# index, slot code, grade, age condition, sex, surface (0 turf, 1 dirt), distance, extra fields.
HOME_FIXED = [
    (1590, 0x1E60, 10, 3, 0, 1, 1600, dict(openness=1, wrule=0, prize=9700, fsize=EARLY_DIVISION_FIELD)),
    (735, 0x3270, 10, 3, 0, 0, 1200, dict(openness=1, wrule=0, prize=9000, fsize=EARLY_DIVISION_FIELD)),
    (643, 0x3A68, 10, 1, 2, 0, 1600, dict(mixed=0, wrule=1, prize=9200, fsize=CLASSIC_FIELD)),
    (654, 0x3E60, 10, 1, 0, 0, 2000, dict(mixed=0, wrule=1, prize=9700, fsize=CLASSIC_FIELD)),
    (690, 0x4668, 10, 3, 0, 0, 3200, dict(mixed=0, wrule=0, prize=13200, fsize=3)),
    (725, 0x4A60, 10, 1, 0, 0, 1600, dict(wrule=1, prize=9200, fsize=SMALL_GRADE_ONE_FIELD)),
    (742, 0x5260, 10, 1, 2, 0, 2400, dict(mixed=0, wrule=1, prize=9700, fsize=CLASSIC_FIELD)),
    (751, 0x5660, 10, 1, 0, 0, 2400, dict(mixed=0, wrule=1, prize=15000, fsize=CLASSIC_FIELD)),
    (762, 0x5A60, 10, 2, 0, 0, 1600, dict(openness=1, wrule=0, prize=10000, fsize=3)),
    (828, 0x6668, 10, 2, 0, 0, 2200, dict(openness=1, wrule=0, prize=13200, fsize=3)),
    (1108, 0x9E60, 10, 2, 0, 0, 1200, dict(openness=1, wrule=0, prize=9400, fsize=3)),
    (975, 0xA668, 10, 1, 2, 0, 2000, dict(mixed=0, wrule=1, prize=9200, fsize=CLASSIC_FIELD)),
    (1009, 0xAA68, 10, 1, 0, 0, 3000, dict(mixed=0, wrule=1, prize=11200, fsize=CLASSIC_FIELD)),
    (990, 0xAE60, 10, 2, 0, 0, 2000, dict(mixed=0, wrule=0, prize=13200, fsize=3)),
    (1026, 0xB668, 10, 2, 2, 0, 2200, dict(openness=1, wrule=0, prize=9000, fsize=3)),
    (1043, 0xBA68, 10, 2, 0, 0, 1600, dict(openness=1, wrule=0, prize=10000, fsize=3)),
    (2010, 0xBE40, 10, 2, 0, 1, 2100, dict(openness=1, wrule=0, prize=13000)),
    (1059, 0xBE60, 10, 2, 0, 0, 2400, dict(openness=1, wrule=0, prize=25000, fsize=3)),
    (2272, 0xC268, 10, 0, 2, 0, 1600, dict(wrule=1, prize=6500, fsize=SMALL_GRADE_ONE_FIELD)),
    (2273, 0xC660, 10, 0, 0, 0, 1600, dict(wrule=1, prize=7000, fsize=SMALL_GRADE_ONE_FIELD)),
    (1123, 0xCE60, 10, 2, 0, 0, 2500, dict(openness=1, wrule=0, prize=18000)),
    # Trials that award race rights, and the other named spring and autumn preparations.
    (577, 0x2660, 9, 1, 0, 0, 2000, dict(right=1, mixed=0)),
    (608, 0x2E60, 9, 1, 0, 0, 2000, dict(right=1, mixed=0)),
    (617, 0x3248, 8, 1, 0, 0, 1800, dict(right=1, mixed=0)),
    (572, 0x2648, 8, 1, 2, 0, 1600, dict(right=4, mixed=0)),
    (601, 0x2A68, 9, 1, 2, 0, 1600, dict(right=4, mixed=0)),
    (2256, 0x2E40, 9, 1, 2, 0, 1400, dict(right=4, mixed=0)),
    (457, 0x4260, 9, 1, 2, 0, 2000, dict(right=5, mixed=0)),
    (704, 0x4660, 8, 1, 2, 0, 2000, dict(right=5, mixed=0)),
    (2164, 0x4640, 9, 1, 0, 0, 2400, dict(right=2, mixed=0)),
    (2295, 0x4A48, 8, 1, 0, 0, 2200, dict(right=2, mixed=0)),
    (910, 0x9660, 9, 1, 0, 0, 2200, dict(right=3, mixed=0)),
    (915, 0x9A68, 9, 1, 0, 0, 2400, dict(right=3, mixed=0)),
    (918, 0x9668, 9, 1, 2, 0, 2000, dict(right=6, mixed=0)),
    (611, 0x2E68, 9, 3, 0, 0, 3000, dict(wrule=4)),
    (621, 0x3240, 9, 3, 0, 0, 2500, dict(wrule=5)),
    (634, 0x3668, 9, 3, 0, 0, 2500, dict(wrule=0)),
    (907, 0x9A60, 9, 2, 0, 0, 1800, dict(openness=2, wrule=4)),
    (940, 0xA260, 9, 2, 0, 0, 2200, dict(openness=1, wrule=4)),
    (944, 0xA268, 9, 2, 0, 0, 2400, dict(wrule=5)),
    (580, 0x3E48, 8, 3, 0, 0, 1400, dict(wrule=6)),
    (928, 0x8270, 8, 2, 2, 0, 1800, dict(wrule=0)),
]

# Slots the rules name without an index: grade, age, sex, surface, distance, extra.
HOME_SLOTS = [
    (0x4248, 8, 1, 0, 0, 1600, dict(right=7)),
    (0x4E60, 9, 2, 0, 0, 1600, dict(openness=1, wrule=4)),
    (0x5648, 9, 2, 0, 0, 2500, dict(openness=1, wrule=2)),
    (0x0640, 8, 3, 0, 1, 1800, dict(wrule=2)),
    (0x0A68, 8, 3, 0, 0, 2000, dict(wrule=2)),
    (0x0E60, 9, 3, 0, 0, 2200, dict(wrule=4)),
    (0x0E68, 8, 3, 0, 1, 1800, dict(wrule=5)),
    (0x1240, 8, 3, 0, 1, 1400, dict(wrule=2)),
    (0x1608, 3, 1, 2, 0, 1600, dict(wrule=1)),
    (0x1660, 8, 1, 0, 0, 2000, dict(wrule=1)),
    (0x1668, 8, 3, 0, 0, 1200, dict(wrule=2)),
    (0x1A68, 8, 1, 0, 0, 1800, dict(wrule=1)),
    (0x1E40, 8, 1, 2, 0, 1600, dict(wrule=1)),
    (0x1E48, 9, 3, 0, 0, 2200, dict(wrule=4)),
    (0x2260, 8, 3, 0, 0, 2000, dict(wrule=2)),
    (0x2268, 8, 3, 0, 0, 1200, dict(wrule=5)),
    (0x2A00, 3, 1, 2, 0, 1400, dict(wrule=1)),
    (0x2E48, 8, 1, 0, 0, 1800, dict(wrule=1)),
    (0x6268, 8, 2, 0, 1, 1400, dict(wrule=2)),
    (0x5268, 8, 2, 0, 1, 1800, dict(wrule=2)),
    (0x6A60, 8, 2, 0, 0, 2000, dict(wrule=2)),
    (0x6A70, 8, 2, 0, 0, 1200, dict(wrule=2)),
    (0x7E60, 8, 2, 0, 0, 1200, dict(wrule=5)),
    (0x8660, 8, 2, 0, 0, 1200, dict(wrule=2)),
    (0x8670, 8, 2, 0, 0, 2000, dict(wrule=2)),
    (0x8E50, 8, 2, 0, 1, 1800, dict(wrule=2)),
    (0x9268, 9, 2, 0, 0, 1200, dict(wrule=4)),
    (0xA660, 9, 2, 0, 0, 2500, dict(wrule=2)),
    (0xAE40, 8, 2, 0, 1, 1400, dict(wrule=5)),
    (0xAE48, 9, 2, 0, 0, 1600, dict(wrule=4)),
    (0xCA50, 8, 2, 0, 0, 1200, dict(wrule=2)),
    (0xCA68, 8, 2, 2, 0, 1800, dict(wrule=0)),
]

# Named home races without a slot of their own: index, weeks, grade, age, sex, surface, distance.
HOME_WINDOWS = [
    (624, range(12, 15), 8, 1, 0, 0, 1800, {}),
    (604, range(10, 14), 8, 1, 2, 0, 1800, {}),
    (714, range(18, 21), 9, 3, 0, 0, 1400, dict(wrule=4)),
    (855, range(28, 35), 8, 2, 0, 0, 1200, dict(wrule=0)),
    (860, range(28, 35), 8, 2, 0, 0, 1200, dict(wrule=0)),
    (930, range(35, 39), 8, 2, 0, 0, 1200, dict(wrule=5)),
    (984, range(42, 46), 8, 2, 0, 0, 1600, dict(wrule=4)),
    (1076, range(48, 52), 8, 2, 0, 0, 1400, dict(wrule=2)),
    (2277, range(48, 52), 8, 2, 0, 0, 1800, dict(wrule=2)),
    (629, range(8, 12), 8, 3, 0, 0, 1200, dict(wrule=2)),
    (671, range(8, 12), 8, 3, 0, 0, 1200, dict(wrule=5)),
    (530, range(0, 9), 9, 3, 0, 0, 2200, dict(wrule=4)),
    (594, range(0, 9), 8, 3, 0, 0, 1800, dict(wrule=2)),
    (476, range(48, 52), 8, 2, 0, 0, 2000, dict(wrule=2)),
    (480, range(48, 52), 8, 2, 0, 0, 2500, dict(wrule=2)),
    (739, range(22, 25), 9, 2, 0, 0, 2200, dict(wrule=0)),
    (911, range(34, 38), 8, 2, 0, 0, 2000, dict(wrule=0)),
    (958, range(42, 45), 9, 2, 2, 0, 2000, dict(wrule=0)),
    (806, range(28, 32), 8, 1, 0, 0, 2000, dict(wrule=1)),
    (512, range(0, 9), 8, 1, 0, 0, 2000, dict(wrule=1)),
    (2243, range(0, 9), 8, 1, 0, 0, 1800, dict(wrule=1)),
    (2274, range(50, 52), 8, 0, 0, 0, 2000, dict(wrule=1)),
    (490, range(0, 9), 8, 1, 2, 0, 1600, dict(wrule=1)),
    (546, range(0, 9), 8, 1, 2, 0, 1400, dict(wrule=1)),
    (649, range(33, 39), 8, 2, 0, 1, 1400, dict(wrule=0)),
    (731, range(40, 47), 9, 2, 0, 1, 1400, dict(wrule=4)),
    (891, range(36, 40), 8, 2, 0, 1, 2000, dict(wrule=0)),
    (1021, range(0, 7), 8, 3, 0, 1, 1800, dict(wrule=2)),
    (441, range(0, 7), 8, 3, 0, 1, 1600, dict(wrule=5)),
    (1099, range(20, 26), 8, 2, 0, 1, 2000, dict(wrule=0)),
    (1492, range(18, 22), 8, 2, 0, 1, 1400, dict(wrule=2)),
    (1495, range(43, 47), 8, 2, 0, 1, 1800, dict(wrule=2)),
    (1575, range(0, 7), 8, 3, 0, 1, 1400, dict(wrule=2)),
    (429, range(24, 40), 7, 2, 0, 1, 1200, dict(wrule=2, fsize=3)),
    (432, range(24, 40), 7, 2, 0, 0, 1600, dict(wrule=2, fsize=3)),
]
# The remaining races the carried-weight rules name: three-year-olds and up at set weights.
SET_WEIGHT_RACES = [744, 793, 846, 791, 747, 844, 781, 772, 898, 834, 837, 876, 2131, 862, 2276, 2127]

# Regional (meeting type 5) races the rules name, all on dirt: index, slot or weeks, grade, distance.
# The eight regional grade ones are the eight the race pictures name (2251 and 2252 among them);
# 2203 and 1281 keep their slots one and two grades lower.
REGIONAL_NAMED = [
    (1214, 0x1398, 10, 2100), (1237, 0x33D8, 10, 2000), (1493, 0x4BD8, 10, 1600),
    (1224, 0x6B98, 10, 2000), (1235, 0xA398, 10, 2100), (2203, 0xB398, 9, 2000),
    (1281, 0xB3D8, 8, 1200), (1243, 0xCF98, 10, 2000),
    (1218, range(10, 18), 9, 1600), (1221, range(14, 22), 9, 1400), (1220, range(20, 26), 9, 2000),
    (1217, range(20, 26), 8, 2100), (1227, range(26, 31), 9, 2000), (1228, range(26, 31), 8, 1800),
    (1222, range(26, 33), 8, 1400), (1223, range(30, 39), 8, 1200), (1230, range(30, 39), 8, 1400),
    (1229, range(30, 39), 9, 1600), (1231, range(34, 40), 9, 2000), (1233, range(38, 43), 8, 1400),
    (1236, range(40, 44), 9, 1800), (2251, range(40, 47), 10, 1800), (2252, range(44, 48), 10, 1400),
    (1241, range(44, 50), 8, 2000), (1240, range(48, 52), 8, 1600),
]
# The regional races have eighteen places (field size code 3). The regional-race planner counts
# every horse planned into a race, but the entry admits only four home horses; the home horses'
# race choice plans up to 80 % of an away race's sixteen places into a regional grade one, and the
# follow-up races of the dirt horses (after the home dirt grade one and the regional grade ones)
# add theirs, so fourteen or fifteen home horses stand planned a week before. With fourteen or
# sixteen places the planner then wanted no regional horse and the race ran with four and was
# cancelled; eighteen leave it places to fill.
REGIONAL_FIELD = 3
REGIONAL_SLOTS = [0x2F98, 0x3398, 0x4798, 0x4B98, 0x5B98, 0x6398, 0x6F98, 0x7798, 0x8798, 0x87D8, 0x9F98,
                  0xA3D8, 0xAB98, 0xBFD8, 0xC398]

# Overseas races the rules name: index, slot code or (weeks, type), age, surface, distance, extra.
OVERSEAS_FIXED = [
    (153, 0x3238, 2, 1, 2000, dict(prize=43000, flag14=1, venue=2, fsize=1)),
    (93, 0x58F8, 1, 0, 2400, dict(prize=15000)),
    (117, 0x7438, 2, 0, 2400, dict(prize=13000, venue=2)),
    (52, 0x9D38, 2, 0, 2400, dict(prize=30000)),
    (253, 0x4498, 1, 1, 2000, dict(prize=13000)),
    (267, 0x4C58, 1, 1, 1900, dict(prize=9000)),
    (284, 0x5818, 1, 1, 2400, dict(prize=9000)),
    (395, 0xB018, 2, 1, 2000, dict(prize=25000, venue=2)),
    (396, 0xB058, 2, 0, 2400, dict(prize=18000, venue=2)),
    (397, 0xB098, 0, 1, 1700, dict(prize=8900)),
    (398, 0xB0D8, 2, 0, 1600, dict(prize=10000)),
    (399, 0xB118, 2, 1, 1200, dict(prize=10000)),
    (386, 0x8198, 2, 0, 1600, dict(prize=10000, venue=2)),
    (1347, 0x8C38, 2, 0, 2100, dict(prize=11200, venue=2)),
    (137, 0x9138, 2, 0, 2000, dict(prize=9400, venue=2)),
    (1316, 0xA5D8, 2, 0, 2400, dict(prize=9000, venue=2)),
    (1380, 0xAC38, 2, 0, 2000, dict(prize=11200, venue=2)),
    (1379, 0xC5B8, 2, 0, 2000, dict(prize=15000, venue=2)),
]
OVERSEAS_WINDOWS = [
    (74, range(17, 20), 4, 1, 0, 1600), (75, range(17, 20), 4, 2, 0, 1600), (12, range(16, 20), 4, 2, 0, 2000),
    (11, range(15, 19), 4, 1, 0, 1600), (85, range(22, 26), 4, 2, 0, 2000), (86, range(20, 24), 4, 2, 0, 1200),
    (43, range(26, 31), 4, 2, 0, 1600), (109, range(20, 40), 4, 2, 0, 2400), (36, range(20, 40), 4, 2, 0, 1200),
    (113, range(20, 40), 4, 2, 0, 3200), (144, range(20, 40), 4, 1, 0, 2000), (373, range(30, 40), 4, 2, 0, 3000),
    (0, range(14, 21), 3, 1, 1, 1800), (2009, range(45, 51), 3, 2, 1, 2000), (1304, range(30, 41), 3, 2, 0, 2000),
    (1303, range(30, 41), 3, 2, 1, 1800),
]
# Overseas slots the rules name without an index (graded races must stand there).
OVERSEAS_SLOTS = [0x7838, 0x9838, 0x7DB8, 0x80F8, 0x8D38, 0xA4F8, 0xC538, 0x8078, 0xA4B8, 0x4178, 0x51B8,
                  0x8578, 0x91F8, 0xC578, 0x9C98, 0x6C78, 0x88F8, 0x9D78, 0xC4F8, 0x4CF8, 0x5838, 0x58B8,
                  0x6D38, 0x78B8, 0x8478, 0x5978, 0x95B8, 0x64B8, 0x54F8]

# Races that stand for a whole series (records of notable wins); they run in no slot of their own.
COMBINED = [(1307, "３冠", "クラシック３冠"), (1308, "牝馬３冠", "牝馬クラシック３冠"),
            (1309, "米国３冠", "米国クラシック３冠"), (1310, "欧州３冠", "欧州３大競走制覇"),
            (1311, "春秋マイル", "春秋マイル連覇"), (1312, "春秋短距離", "春秋スプリント連覇"),
            (1330, "ダート王道", "ダート王道路線制覇"), (2248, "海外遠征", "海外大競走制覇")]


def overseas_course(p, wk, typ, race):
    if typ == 3:
        return rng.randint(10, 28)
    if wk <= 9:
        return rng.choice([49, 50])
    if wk <= 12:
        return 29
    if wk <= 40:
        if race.age == 1 and race.dist >= 2400:
            return rng.randint(32, 42)
        return rng.randint(30, 48)
    if wk <= 45:
        return 49
    return 50


def build(p):
    home_graded = {10: 0, 9: 0, 8: 0}
    # ---- Fixed home races ----
    for (idx, code, grade, age, sex, surface, dist, extra) in HOME_FIXED:
        r = Race(grade, age, surface, dist, index=idx, sex=sex, **extra)
        p.place(r, code)
        p.named.append((idx, code))
        home_graded[grade] += 1 if grade >= 8 else 0
    for entry in HOME_SLOTS:
        code, grade = entry[0], entry[1]
        if grade is None or code in p.slots:
            continue
        age, sex, surface, dist, extra = entry[2:]
        r = Race(grade, age, surface, dist, sex=sex, **extra)
        p.place(r, code)
        if grade >= 8:
            home_graded[grade] += 1
    for (idx, weeks, grade, age, sex, surface, dist, extra) in HOME_WINDOWS:
        free = p.free_main_slots(weeks)
        code = rng.choice(free)
        r = Race(grade, age, surface, dist, index=idx, sex=sex, **extra)
        p.place(r, code)
        if grade >= 8:
            home_graded[grade] += 1
    for idx in SET_WEIGHT_RACES:
        free = p.free_main_slots(range(24, 52))
        code = rng.choice(free)
        grade = 8 if home_graded[8] < GRADED_COUNTS[(8, 0)] - 10 else 7
        surface = rng.choice([0, 0, 1])
        r = Race(grade, 2, surface, main_distance(2, surface), index=idx, wrule=0)
        p.place(r, code)
        if grade >= 8:
            home_graded[grade] += 1
    assert home_graded[10] == 21, home_graded
    # ---- The rest of the home graded races, then the other main races ----
    for grade in (9, 8):
        need = GRADED_COUNTS[(grade, 0)] - home_graded[grade]
        assert need >= 0, (grade, home_graded)
        for _ in range(need):
            free = p.free_main_slots(range(52))
            code = rng.choice(free)
            wk = decode(code)[0]
            age = main_age(wk)
            surface = rng.choice([0, 0, 0, 1])
            r = Race(grade, age, surface, main_distance(age, surface), sex=rng.choice([0, 0, 0, 0, 2]),
                     wrule=rng.choice([0, 2, 4, 5, 6, 7, 8]) if age >= 2 else 1)
            p.place(r, code)
    for code in p.free_main_slots(range(52)):
        wk = decode(code)[0]
        age = main_age(wk)
        grade = rng.choice([7, 7, 7, 6, 5]) if age >= 2 else rng.choice([7, 3])
        surface = rng.choice([0, 0, 1])
        r = Race(grade, age, surface, main_distance(age, surface), wrule=rng.choice([1, 2, 3]) if grade == 7 else 1,
                 openness=rng.choice([0, 0, 0, 0, 3]) if grade == 7 else 0)
        p.place(r, code)
    # ---- Regional races (meeting type 5, dirt, regional racecourses) ----
    reg = {10: 0, 9: 0, 8: 0}
    for entry in REGIONAL_NAMED:
        idx, where, grade, dist = entry
        if where is None:
            continue
        code = where if isinstance(where, int) else rng.choice(p.free_circuit_slots(where, 5))
        r = Race(grade, 2, 1, dist, index=idx, venue=1, openness=2, wrule=rng.choice([0, 4, 5]), fsize=REGIONAL_FIELD)
        p.place(r, code)
        if isinstance(where, int):
            p.named.append((idx, code))
        reg[grade] += 1
    for code in REGIONAL_SLOTS:
        if code in p.slots:
            continue
        grade = 9 if reg[9] < GRADED_COUNTS[(9, 5)] else 8
        r = Race(grade, 2, 1, rng.choice([1400, 1600, 1800, 2000]), venue=1, openness=2, fsize=REGIONAL_FIELD, wrule=4)
        p.place(r, code)
        reg[grade] += 1
    for grade in (10, 9, 8):
        for _ in range(GRADED_COUNTS[(grade, 5)] - reg[grade]):
            code = rng.choice(p.free_circuit_slots(range(52), 5))
            r = Race(grade, 2, 1, rng.choice([1200, 1400, 1600, 1800, 2000, 2100]), venue=1, openness=2,
                     fsize=REGIONAL_FIELD, wrule=4)
            p.place(r, code)
        reg[grade] = GRADED_COUNTS[(grade, 5)]
    for code in p.free_circuit_slots(range(52), 5):
        r = Race(7, 2, 1, rng.choice([1400, 1600, 1800]), venue=1, openness=3, fsize=REGIONAL_FIELD, wrule=4)
        p.place(r, code)
    # ---- Overseas races ----
    ov = {(g, t): 0 for g in (10, 9, 8) for t in (3, 4)}
    for (idx, code, age, surface, dist, extra) in OVERSEAS_FIXED:
        extra = dict(extra)
        extra.setdefault("venue", 1)
        extra.setdefault("fsize", 1)
        r = Race(10, age, surface, dist, index=idx, openness=1, wrule=0 if age >= 2 else 1, **extra)
        p.place(r, code)
        p.named.append((idx, code))
        ov[(10, decode(code)[1])] += 1
    for (idx, weeks, typ, age, surface, dist) in OVERSEAS_WINDOWS:
        code = rng.choice(p.free_circuit_slots(weeks, typ))
        r = Race(10, age, surface, dist, index=idx, openness=1, venue=1, wrule=0 if age >= 2 else 1, fsize=1)
        p.place(r, code)
        ov[(10, typ)] += 1
    for code in OVERSEAS_SLOTS:
        if code in p.slots:
            continue
        typ = decode(code)[1]
        grade = next(g for g in (10, 9, 8) if ov[(g, typ)] < GRADED_COUNTS[(g, typ)])
        r = overseas_race(grade, decode(code)[0], typ)
        p.place(r, code)
        ov[(grade, typ)] += 1
    for typ in (3, 4):
        for grade in (10, 9, 8):
            for _ in range(GRADED_COUNTS[(grade, typ)] - ov[(grade, typ)]):
                weeks = range(52) if typ == 3 else range(10, 52)
                code = rng.choice(p.free_circuit_slots(weeks, typ))
                p.place(overseas_race(grade, decode(code)[0], typ), code)
            ov[(grade, typ)] = GRADED_COUNTS[(grade, typ)]
    for r in p.races:
        if r.course is None:
            wk, typ, _, _ = decode(r.slots[0])
            r.course = overseas_course(p, wk, typ, r) if typ in (3, 4) else rng.randint(51, 67)
    # ---- Generic home races (every race but number 9) ----
    for w in range(52):
        for t in range(3):
            for d in range(2):
                for n in list(range(9)) + [10]:
                    code = make_code(w, t, d, n)
                    if code in p.slots:
                        continue
                    p.place(generic_race(p, w, t, d, n), code)


def main_age(wk):
    if wk >= 36 and rng.random() < 0.35:
        return 0
    if wk < 24 and rng.random() < 0.45:
        return 1
    return 2 if wk >= 24 else rng.choice([2, 3])


# Distances with a standard time of their area (Japan; North America; elsewhere), by surface.
AREA_DISTANCES = {
    (0, 0): [1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500, 3000],
    (0, 1): [1200, 1400, 1600, 1700, 1800, 2000, 2100, 2400],
    (1, 0): [1400, 1600, 1700, 1800, 2000, 2200, 2400],
    (1, 1): [1200, 1400, 1600, 1700, 1800, 2000, 2400],
    (2, 0): [1200, 1400, 1600, 2000, 2100, 2400, 2800, 3200],
    (2, 1): [2000],
}


def main_distance(age, surface=0):
    if age == 0:
        return rng.choice([1200, 1400, 1600, 1800] if surface else [1200, 1400, 1600, 1800, 2000])
    return rng.choice(AREA_DISTANCES[(0, surface)])


def overseas_race(grade, wk, typ):
    age = rng.choice([2, 2, 2, 3, 1]) if grade < 10 else rng.choice([2, 2, 1])
    surface = rng.choice([0, 0, 1]) if typ == 3 else rng.choice([0] * 9 + [1])
    dist = rng.choice(AREA_DISTANCES[(1 if typ == 3 else 2, surface)])
    return Race(grade, age, surface, dist, openness=1, venue=1, fsize=1, wrule=rng.choice([0, 2, 4]))


# The young horses' races of a home meeting day (race numbers 0, 1, 2 and 5) in week w of meeting
# type t: (grade, age condition). A newcomer race (one a day, race 1) stands where the debut
# planning sends unraced horses and where those beaten on their debut run again in the same
# meeting run: the two-year-olds' from week 23 to week 50 at the local meeting (type 2; its last
# week stands alone, in no debut's run) and from week 28 at the two main ones, the late
# three-year-olds' in the first twelve weeks at the main meetings and in weeks 4-7 at the local one. The other young races are maiden races of the age that has maidens
# then: the two-year-olds' from week 32, when their first debut meetings have ended, the
# three-year-olds' until week 35.
def young_card(w, t):
    if w < 12 and (t <= 1 or 4 <= w < 8):
        newcomer = (0, 1)
    elif (t == 2 and 23 <= w <= 50) or (t <= 1 and w >= 28):
        newcomer = (0, 0)
    else:
        newcomer = (1, 1)
    if w < (32 if t <= 1 else 36):
        return {0: (1, 1), 1: newcomer, 2: (1, 1), 5: (1, 1)}
    return {0: (1, 1) if w < 36 else (1, 0), 1: newcomer if w < 36 or newcomer[0] == 0 else (1, 0), 2: (1, 0), 5: (1, 0)}


# The card of a home meeting day: (grade, age, surface, distance) by race number.
def generic_race(p, w, t, d, n):
    course = p.meetings[w][t]
    older_age = 3 if w < 23 else 2
    card = dict(young_card(w, t))
    card.update({
        3: (2, older_age), 4: (2, 1 if w < 23 else 2), 6: (4, older_age), 7: (2, older_age),
        8: (6 if d == 1 else 4, older_age), 10: (4, older_age),
    })
    grade, age = card[n]
    surface = 1 if n in (0, 3, 10) or (n == 6 and d == 0) else 0
    if surface == 1:
        dist = [1200, 1400, 1800, 1700][(course + n) % 4]
    else:
        dist = [1200, 1400, 1600, 1800, 2000, 2200][(course * 3 + n + d) % 6]
    prize = default_prize(grade, t)
    label = AGE_LABELS[age] + CLASS_LABELS[grade]
    key = ("home", course, grade, age, surface, dist)
    # Two-year-olds race at 2,000 m and shorter: their card runs 1,800 m in place of 2,200 m, as a
    # race of its own (the key keeps the card's place).
    if age == 0 and dist > 2000:
        dist = 1800
    r = Race(grade, age, surface, dist, prize=prize, fsize=2, wrule=1, short=label, long=label)
    r.key = key
    return r


# ---- Records and indexes -------------------------------------------------------------------------

def merge_generic(p):
    """Races with equal keys share one record; returns the list of records."""
    records = []
    by_key = {}
    for r in p.races:
        if r.key is None:
            records.append(r)
            continue
        if r.key in by_key:
            by_key[r.key].slots.extend(r.slots)
            for c in r.slots:
                p.slots[c] = by_key[r.key]
        else:
            by_key[r.key] = r
            records.append(r)
    return records


def split_to_count(p, records, target):
    """Splits the most shared records until there are `target` records with the combined races."""
    while len(records) < target:
        shared = max((r for r in records if len(r.slots) > 1), key=lambda r: len(r.slots))
        # The later half of its slots gets a record of its own.
        half = len(shared.slots) // 2
        moved = shared.slots[half:]
        shared.slots = shared.slots[:half]
        copy = Race(shared.grade, shared.age, shared.surface, shared.dist, sex=shared.sex, openness=shared.openness,
                    mixed=shared.mixed, fsize=shared.fsize, wrule=shared.wrule, prize=shared.prize,
                    course=shared.course, bweight=shared.bweight, venue=shared.venue, short=shared.short,
                    long=shared.long)
        copy.slots = moved
        if moved and decode(moved[0])[1] <= 2:
            copy.course = p.meetings[decode(moved[0])[0]][decode(moved[0])[1]]
        for c in moved:
            p.slots[c] = copy
        records.append(copy)
    return records


def picture_races():
    """The races of both race picture lists of race/winner_picture.cpp, the one place they are kept."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "race", "winner_picture.cpp")
    text = open(path, encoding="utf-8").read()
    races = set()
    for name in ("kExtraPictureRaces", "kRacePictureRaces"):
        body = re.search(name + r"\[[^]]*\] = \{([^}]*)\}", text).group(1)
        races.update(int(x) for x in body.replace("\n", " ").split(",") if x.strip())
    return races


def assign_indexes(p, records):
    """Gives the races the rules do not name their indexes. The grade ones take the indexes the race
    pictures name first, so that every race with a picture is a grade one and its picture shows."""
    named = {r.index for r in records if r.index is not None}
    pictured = picture_races()
    named_below_one = sorted(i for i in pictured & named if p_grade(records, i) != 10)
    assert not named_below_one, named_below_one
    pool = [i for i in range(RACE_COUNT) if i not in named]
    pictured_pool = [i for i in pool if i in pictured]
    order = {3: 0, 4: 0, 0: 1, 1: 1, 2: 1, 5: 2}

    def sort_key(r):
        wk, typ, day, num = decode(r.slots[0])
        generic = 1 if r.key is not None and typ <= 2 else 0
        return (generic, order[typ], wk, typ, day, num)

    unnamed = sorted((r for r in records if r.index is None), key=sort_key)
    assert len(unnamed) == len(pool), (len(unnamed), len(pool))
    grade_ones = [r for r in unnamed if r.grade == 10]
    assert len(pictured_pool) <= len(grade_ones), (len(pictured_pool), len(grade_ones))
    for r, i in zip(grade_ones, pictured_pool):
        r.index = i
    rest = [i for i in pool if i not in set(pictured_pool[:len(grade_ones)])]
    for r, i in zip((r for r in unnamed if r.index is None), rest):
        r.index = i


def p_grade(records, index):
    return next(r.grade for r in records if r.index == index)


def build_programme():
    p = Programme()
    build(p)
    records = merge_generic(p)
    combined = []
    for idx, short, long in COMBINED:
        r = Race(7, 2, 0, 2400, index=idx, hide=1, short=short, long=long, prize=2400, course=0)
        combined.append(r)
    target = RACE_COUNT - len(combined)
    records = split_to_count(p, records, target)
    assert len(records) == target, len(records)
    for r in records:
        wk, typ, _, _ = decode(r.slots[0])
        finish_race(p, r, typ)
        if r.age in (0, 1) and r.wrule not in (1, 2):
            r.wrule = 1
    records.extend(combined)
    for r in combined:
        r.bweight = 56
    assign_indexes(p, [r for r in records if r.slots] + combined)
    # Offered distances: every distance a racecourse's races use.
    for r in records:
        for c in r.slots:
            wk, typ, _, _ = decode(c)
            course = p.meetings[wk][typ] if typ <= 2 else r.course
            (p.courses[course].dirt if r.surface else p.courses[course].turf).add(DIST.index(r.dist))
    for c in p.courses:
        if not c.turf and not c.dirt:
            c.turf.update({2, 7, 13})
    return p, sorted(records, key=lambda r: r.index)


# ---- Output --------------------------------------------------------------------------------------

def code_text(c):
    return "0x%04X" % c


def write(p, records, folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "racecourses.txt"), "w", encoding="utf-8") as f:
        f.write("# Racecourses: id|name|kind|turf distances|dirt distances|layout flag|turf course flags|"
                "turf straight (10 m)|dirt course flags|dirt straight (10 m)\n")
        for c in p.courses:
            turf = ",".join(str(DIST[i]) for i in sorted(c.turf)) or "-"
            dirt = ",".join(str(DIST[i]) for i in sorted(c.dirt)) or "-"
            f.write("%d|%s|%d|%s|%s|%d|%d|%d|%d|%d\n" % (c.id, c.name, c.kind, turf, dirt, c.layout,
                                                         c.turf_flags, c.turf_straight, c.dirt_flags,
                                                         c.dirt_straight))
    with open(os.path.join(folder, "meetings.txt"), "w", encoding="utf-8") as f:
        f.write("# Home meetings: week of the year|racecourse of meeting type 0|type 1|type 2\n")
        for w, (a, b, c) in enumerate(p.meetings):
            f.write("%d|%d|%d|%d\n" % (w, a, b, c))
    with open(os.path.join(folder, "races.txt"), "w", encoding="utf-8") as f:
        f.write("# Races: index|short name|long name|age condition|sex condition|openness|mixed|surface (0 turf,"
                " 1 dirt)|distance|grade|field size|weight rule|first prize|race right|racecourse|base weight|"
                "flag 14|hide class mark|venue|calendar slots\n")
        for r in records:
            slots = " ".join(code_text(c) for c in sorted(r.slots)) or "-"
            f.write("%d|%s|%s|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%s\n" % (
                r.index, r.short, r.long, r.age, r.sex, r.openness, r.mixed, r.surface, r.dist, r.grade,
                r.fsize * 2 + 12, r.wrule, r.prize, r.right, r.course, r.bweight, r.flag14, r.hide, r.venue,
                slots))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "races")
    programme, recs = build_programme()
    write(programme, recs, out)
    print("wrote %d races" % len(recs))
