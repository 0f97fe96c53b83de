#!/usr/bin/env python3
"""Writes the three schedule tables: season passes, ranking weeks and event periods. Times are at UTC-8.

Saves refer to periods by number and events are seeded by it, so extend the calendar by raising LAST_YEAR: that only
adds rows at the end. Changing anything else renumbers them.
"""

import csv
from datetime import date, datetime, timedelta
from pathlib import Path

FIRST_YEAR, LAST_YEAR = 2026, 2035
TABLES = Path(__file__).resolve().parents[2] / "assets/tables/Gameplay/GameData"

WEEK = timedelta(weeks=1)
SCORE_COUNTING = timedelta(hours=1)
SEASONAL_RUN = timedelta(weeks=3)
SHOP_GRACE = timedelta(days=3)

DUNG_DIG, BEAR_FISH, FISH_MERGE, CARD_SHOW, SUMMER_PINBALL, OTTER_PARTY, SPOOKY_TOWN = range(1, 8)
TEA_GARDEN, STARRY_NIGHT, PUMPKIN_HOLLOW, SEASIDE = range(1, 5)

# The first year went round and round, which put the pumpkins in June and the seaside in November; those months have
# been played, so they stay. From then on each month has a season that fits it, and no season follows itself.
FIRST_ROTATION = [TEA_GARDEN, PUMPKIN_HOLLOW, SEASIDE, STARRY_NIGHT]
SEASON_BY_MONTH = [
    TEA_GARDEN, STARRY_NIGHT, TEA_GARDEN, STARRY_NIGHT, TEA_GARDEN, SEASIDE,
    TEA_GARDEN, SEASIDE, TEA_GARDEN, PUMPKIN_HOLLOW, TEA_GARDEN, STARRY_NIGHT,
]
WEEKLY_ROTATIONS = {1: [DUNG_DIG, FISH_MERGE, CARD_SHOW], 2: [BEAR_FISH, OTTER_PARTY]}
SEASONAL_SLOT = 3
# The first year's seasonal runs, whose places in the table every later year keeps, so that no period is renumbered.
SEASONAL_STARTS = [
    (2, 8, SUMMER_PINBALL),
    (4, 10, SPOOKY_TOWN),
    (6, 5, SUMMER_PINBALL),
    (7, 10, SUMMER_PINBALL),
    (8, 10, SUMMER_PINBALL),
    (10, 12, SPOOKY_TOWN),
    (12, 12, SPOOKY_TOWN),
]
# What those places hold from the second year on: the beach from the end of spring through the summer, the spooky
# town through the autumn up to its Halloween run.
SEASONAL_RUNS = [
    (5, 10, SUMMER_PINBALL),
    (6, 5, SUMMER_PINBALL),
    (7, 10, SUMMER_PINBALL),
    (8, 10, SUMMER_PINBALL),
    (9, 10, SPOOKY_TOWN),
    (10, 12, SPOOKY_TOWN),
    (11, 9, SPOOKY_TOWN),
]
YEARS = range(FIRST_YEAR, LAST_YEAR + 1)


def mondays():
    monday = datetime.fromisocalendar(FIRST_YEAR, 1, 1)
    while monday.year <= LAST_YEAR:
        yield monday
        monday += WEEK


def season_periods():
    for year in YEARS:
        for month in range(1, 13):
            if year == FIRST_YEAR:
                season = FIRST_ROTATION[(month - 1) % len(FIRST_ROTATION)]
            else:
                season = SEASON_BY_MONTH[month - 1]
            yield season, datetime(year, month, 1), datetime(year + month // 12, month % 12 + 1, 1)


def ranking_weeks():
    for monday in mondays():
        yield monday.strftime("%G-W%V"), monday, monday + WEEK - SCORE_COUNTING, monday + WEEK


def event_periods():
    periods = []
    for week, monday in enumerate(mondays()):
        for slot, events in WEEKLY_ROTATIONS.items():
            periods.append((events[week % len(events)], slot, monday, monday + WEEK, ""))
    runs = {}
    for year in YEARS:
        for place, (month, day, event) in enumerate(SEASONAL_STARTS):
            start = datetime(year, month, day)
            periods.append((event, SEASONAL_SLOT, start, start + SEASONAL_RUN, start + SEASONAL_RUN + SHOP_GRACE))
            if year > FIRST_YEAR:
                runs[start] = SEASONAL_RUNS[place]
    periods.sort(key=lambda period: (period[2], period[1]))
    for number, (event, slot, start, *_) in enumerate(periods):
        if slot == SEASONAL_SLOT and start in runs:
            month, day, event = runs[start]
            start = datetime(start.year, month, day)
            periods[number] = (event, slot, start, start + SEASONAL_RUN, start + SEASONAL_RUN + SHOP_GRACE)
    return periods


def write(name, columns, rows):
    with open(TABLES / f"{name}.csv", "w", newline="") as file:
        table = csv.writer(file, lineterminator="\n")
        table.writerow(["Index", *columns])
        for index, row in enumerate(rows, 1):
            table.writerow([index, *(f"{cell:%Y-%m-%d %H:%M}" if isinstance(cell, date) else cell for cell in row)])


if __name__ == "__main__":
    write("data_season_period", ["SeasonIndex", "StartDate", "EndDate"], season_periods())
    write("data_town_rank_period", ["SeasonId", "StartDate", "ScoreCloseDate", "EndDate"], ranking_weeks())
    write(
        "LiveOpsData/data_live_ops_event_period",
        ["LiveOpsEventIndex", "Slot", "StartDate", "EndDate", "ShopEndDate"],
        event_periods(),
    )
