# Reads a calendar file the way a calendar program does (python3-icalendar,
# python3-dateutil) and prints its events as JSON: uid, summary, description,
# alarm triggers, and the starts of the first two years of each series.
# Timed repeating events are expanded at their wall-clock time in their TZID;
# each start's offset from the file's own VTIMEZONE must agree with the zone
# database, else the script fails.
import datetime
import json
import sys
import zoneinfo

import icalendar
from dateutil.rrule import rrulestr

calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
zones = {str(z['TZID']): z.to_tz() for z in calendar.walk('VTIMEZONE')}
out = []
for event in calendar.walk('VEVENT'):
    start = event.decoded('DTSTART')
    tzid = event['DTSTART'].params.get('TZID')
    if tzid:
        start = start.replace(tzinfo=zoneinfo.ZoneInfo(tzid))
    timed = isinstance(start, datetime.datetime)
    if not timed:
        start = datetime.datetime(start.year, start.month, start.day)
    starts = [start]
    if 'RRULE' in event:
        rule = rrulestr(event['RRULE'].to_ical().decode(), dtstart=start)
        starts = rule.between(start, start + datetime.timedelta(days=730), inc=True)

    def text(moment):
        if not timed:
            return moment.date().isoformat()
        if tzid:
            offset = zones[tzid].localize(moment.replace(tzinfo=None)).utcoffset()
            assert offset == moment.utcoffset(), (str(event['SUMMARY']), moment, offset)
        return moment.astimezone(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')

    out.append({
        'uid': str(event['UID']),
        'summary': str(event['SUMMARY']),
        'description': str(event.get('DESCRIPTION', '')),
        'triggers': [a['TRIGGER'].to_ical().decode() for a in event.walk('VALARM')],
        'starts': [text(s) for s in starts],
    })
print(json.dumps(out))
