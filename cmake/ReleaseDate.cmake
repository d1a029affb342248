# tardimancer_rfc5322_date(OUT ISO_DATE): the date YYYY-MM-DD as a Debian changelog's trailer
# writes it ("Tue, 22 Dec 2026 00:00:00 +0000"), so that the release date has one source.
# Zeller's congruence gives the weekday.
function(tardimancer_rfc5322_date out iso_date)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
    message(FATAL_ERROR "a release date is YYYY-MM-DD, not '${iso_date}'")
  endif()
  set(day_text ${CMAKE_MATCH_3})
  # The 1 ahead and the 100 taken away read "08" and "09" as the numbers they are.
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  # January and February count as months 13 and 14 of the year before.
  set(z_month ${month})
  set(z_year ${year})
  if(month LESS 3)
    math(EXPR z_month "${month} + 12")
    math(EXPR z_year "${year} - 1")
  endif()
  math(EXPR weekday "(${day} + (13 * (${z_month} + 1)) / 5 + ${z_year} + ${z_year} / 4 \
- ${z_year} / 100 + ${z_year} / 400) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  list(GET weekdays ${weekday} weekday_name)
  set(${out} "${weekday_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# tardimancer_epoch_of_day(OUT ISO_DATE): the seconds from 1970-01-01 to the start of that day
# (UTC), by the days-from-civil count of the proleptic Gregorian calendar.
function(tardimancer_epoch_of_day out iso_date)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
    message(FATAL_ERROR "a release date is YYYY-MM-DD, not '${iso_date}'")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # Years counted from March, so that the leap day ends the year.
  if(month LESS 3)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()
