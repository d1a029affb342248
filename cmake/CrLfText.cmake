# cmake -DFROM=text -DTO=copy -P CrLfText.cmake: a copy of a text file with CR LF line ends,
# as Windows editors expect.
file(READ ${FROM} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TO} "${text}")
