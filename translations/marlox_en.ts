<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AdiReader</name>
    <message>
        <location filename="../src/adif/AdiReader.cpp" line="+199"/>
        <source>поле %1: длина %2 выходит за конец файла; взято до конца файла</source>
        <translation>field %1: length %2 runs past the end of the file; read up to the end of the file</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>поле %1: длина %2 захватывает следующий тег &lt;%3&gt;; значение обрезано до него</source>
        <translation>field %1: length %2 runs into the next tag &lt;%3&gt;; the value is cut short before it</translation>
    </message>
    <message>
        <location line="+96"/>
        <source>поле %1: текст не в UTF-8, как другие в файле; прочитан как Windows-1251</source>
        <translation>field %1: the text is not UTF-8 like the rest of the file; read as Windows-1251</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>поле %1: удалено управляющих символов: %2</source>
        <translation>field %1: control characters removed: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>поле %1: значение длиннее %2 байт; обрезано до них</source>
        <translation>field %1: the value is longer than %2 bytes; cut to that length</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>поле %1 повторяется в записи; взято первое значение</source>
        <translation>field %1 appears twice in a record; the first value is kept</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>последняя запись не закрыта тегом &lt;EOR&gt;; она прочитана</source>
        <translation>the last record has no closing &lt;EOR&gt; tag; it was read anyway</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>тег %1 испорчен: длина не читается; поле пропущено</source>
        <translation>tag %1 is damaged: its length cannot be read; the field is skipped</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
</context>
<context>
    <name>AdifCompanion</name>
    <message>
        <location filename="../src/store/CompanionFile.cpp" line="+185"/>
        <location line="+121"/>
        <source>не могу открыть %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <location line="-116"/>
        <source>%1 не является файлом-спутником журнала</source>
        <translation>%1 is not a companion file of the log</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>не могу убрать испорченный %1</source>
        <translation>cannot set aside the damaged %1</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>%1 не является файлом</source>
        <translation>%1 is not a file</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>не могу записать %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <location filename="../src/store/AdifCompanion.cpp" line="+54"/>
        <source>не могу переписать %1: %2</source>
        <translation>cannot rewrite %1: %2</translation>
    </message>
</context>
<context>
    <name>AdifDialogs</name>
    <message>
        <location filename="../src/exchange/AdifDialogs.cpp" line="+26"/>
        <source>ADI, только латиница (*.adi)</source>
        <translation>ADI, Latin letters only (*.adi)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Экспорт журнала в ADIF</source>
        <translation>Export the log to ADIF</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Экспорт журнала в ADIF...</source>
        <translation>Exporting the log to ADIF...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Экспорт в %1 не выполнен:
%2</source>
        <translation>The export to %1 failed:
%2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Журнал записан в %1.

%2</source>
        <translation>The log was written to %1.

%2</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1

Применить его к журналу как подтверждения QSL?</source>
        <translation>%1

Apply it to the log as QSL confirmations?</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Импорт ADIF в журнал</source>
        <translation>Import ADIF into the log</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Добавить в журнал QSO из файла %1?</source>
        <translation>Add the QSOs of the file %1 to the log?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Добавлять и повторы (тот же позывной, дата и время)</source>
        <translation>Add repeats too (the same callsign, date and time)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Резервная копия данных перед импортом...</source>
        <translation>Backing up the data before the import...</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+2"/>
        <source>Импорт ADIF в журнал...</source>
        <translation>Importing ADIF into the log...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Импорт из %1 не выполнен, журнал не изменён:
%2</source>
        <translation>The import from %1 failed; the log is unchanged:
%2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Импорт из %1 завершён.

%2</source>
        <translation>The import from %1 is done.

%2</translation>
    </message>
</context>
<context>
    <name>AdifExchange</name>
    <message>
        <location filename="../src/exchange/AdifExchange.cpp" line="+19"/>
        <source>Файлы ADIF (*.adi *.adx);;ADI (*.adi);;ADX (*.adx);;Все файлы (*)</source>
        <translation>ADIF files (*.adi *.adx);;ADI (*.adi);;ADX (*.adx);;All files (*)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>дата</source>
        <translation>date</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>время</source>
        <translation>time</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>частота</source>
        <translation>frequency</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>позывной</source>
        <translation>callsign</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>RST 1</source>
        <translation>Rcvd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RST 2</source>
        <translation>Sent</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QTH</source>
        <translation>QTH</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSL</source>
        <translation>QSL</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>примечание</source>
        <translation>comment</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Прочитано QSO из файла: %1</source>
        <translation>QSOs read from the file: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Импортировано: %1</source>
        <translation>Imported: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>  из них дубликатов: %1</source>
        <translation>  of them duplicates: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пропущено дубликатов: %1</source>
        <translation>Duplicates skipped: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пропущено без позывного: %1, без даты: %2</source>
        <translation>Skipped without a callsign: %1, without a date: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Обрезано текстов по полю журнала: %1</source>
        <translation>Texts cut to the log field: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Заменено символов на «?»: %1</source>
        <translation>Characters replaced by &quot;?&quot;: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Без времени (TIME_ON нет или не читается): %1</source>
        <translation>Without a time (TIME_ON missing or unreadable): %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Без частоты (FREQ не число): %1</source>
        <translation>Without a frequency (FREQ not a number): %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Предупреждений: %1</source>
        <translation>Warnings: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Остальные поля не сохранены (файл-спутник): %1</source>
        <translation>The other fields were not kept (companion file): %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Экспортировано QSO: %1</source>
        <translation>QSOs exported: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Без читаемой даты или времени: %1</source>
        <translation>Without a readable date or time: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С полями из файла-спутника: %1</source>
        <translation>With fields from the companion file: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Символов записано латиницей: %1</source>
        <translation>Characters written in Latin letters: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Файл-спутник: %1; поля взяты только из журнала</source>
        <translation>Companion file: %1; the fields come from the log alone</translation>
    </message>
</context>
<context>
    <name>AdifInput</name>
    <message>
        <location filename="../src/adif/AdifInput.cpp" line="+15"/>
        <source>Не могу открыть файл %1: %2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>В файле %1 нет ни одного QSO; журнал не изменён.</source>
        <translation>The file %1 holds no QSOs; the log is unchanged.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Файл %1 не является файлом ADIF: в нём нет ни одного тега ADIF.</source>
        <translation>The file %1 is not an ADIF file: it holds no ADIF tags.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Файл %1 — отчёт LoTW о подтверждениях, а не журнал QSO; как новые QSO он не импортируется.</source>
        <translation>The file %1 is a LoTW confirmation report, not a QSO log; it is not imported as new QSOs.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Файл %1 — входящие eQSL (подтверждения), а не журнал QSO; как новые QSO он не импортируется.</source>
        <translation>The file %1 is an eQSL inbox (confirmations), not a QSO log; it is not imported as new QSOs.</translation>
    </message>
</context>
<context>
    <name>AdxReader</name>
    <message>
        <location filename="../src/adif/AdxReader.cpp" line="+15"/>
        <source>строка %1: ошибка XML (%2); записи после неё не прочитаны</source>
        <translation>line %1: XML error (%2); the records after it were not read</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>строка %1: поле %2 повторяется в записи; взято первое значение</source>
        <translation>line %1: field %2 appears twice in a record; the first value is kept</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>строка %1: поле %2: удалено управляющих символов: %3</source>
        <translation>line %1: field %2: control characters removed: %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>строка %1: поле %2: значение длиннее %3 байт; обрезано до них</source>
        <translation>line %1: field %2: the value is longer than %3 bytes; cut to that length</translation>
    </message>
</context>
<context>
    <name>BackupControl</name>
    <message>
        <location filename="../src/backup/BackupControl.cpp" line="+19"/>
        <source>Не удалось создать резервную копию в папке
%1
%2</source>
        <translation>Could not create a backup in the folder
%1
%2</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Резервная копия сохранена в папке
%1</source>
        <translation>Backup saved in the folder
%1</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Заменить журнал и базу частот резервной копией от %1 (GMT)?
Текущие файлы будут сохранены в новой резервной копии.</source>
        <translation>Replace the log and the frequency database with the backup of %1 (GMT)?
The current files will be kept in a new backup.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Не удалось восстановить данные из копии
%1
%2</source>
        <translation>Could not restore the data from the backup
%1
%2</translation>
    </message>
</context>
<context>
    <name>Band</name>
    <message>
        <location filename="../src/dxcc/Band.cpp" line="+18"/>
        <source>вне диапазонов</source>
        <translation>out of band</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>без частоты</source>
        <translation>no frequency</translation>
    </message>
</context>
<context>
    <name>Callbook</name>
    <message>
        <location filename="../src/services/callbook/CallbookClient.cpp" line="+25"/>
        <source>сервер не ответил за %1 с</source>
        <translation>the server did not answer within %1 s</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>в позывном недопустимые знаки</source>
        <translation>the callsign holds characters it may not have</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>не заданы имя пользователя или пароль</source>
        <translation>no user name or password given</translation>
    </message>
    <message>
        <location line="+28"/>
        <location filename="../src/services/callbook/CallbookReply.cpp" line="+116"/>
        <source>ответ слишком длинный</source>
        <translation>the answer is too long</translation>
    </message>
    <message>
        <location line="+14"/>
        <location line="+47"/>
        <source>ошибка HTTP %1</source>
        <translation>HTTP error %1</translation>
    </message>
    <message>
        <location line="-37"/>
        <source>ответ без данных о позывном</source>
        <translation>the answer holds no data on the callsign</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>позывной не найден</source>
        <translation>callsign not found</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>неверное имя пользователя или пароль</source>
        <translation>wrong user name or password</translation>
    </message>
    <message>
        <location filename="../src/services/callbook/CallbookCommand.cpp" line="+34"/>
        <source>Позывной</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QTH</source>
        <translation>QTH</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Локатор</source>
        <translation>Locator</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Страна</source>
        <translation>Country</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DXCC</source>
        <translation>DXCC</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Зона CQ</source>
        <translation>CQ zone</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Зона ITU</source>
        <translation>ITU zone</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>почтой</source>
        <translation>by mail</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>через %1</source>
        <translation>via %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSL</source>
        <translation>QSL</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>справочник не выбран: [CALLBOOK] Primary= в options.ini</source>
        <translation>no callbook chosen: [CALLBOOK] Primary= in options.ini</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>в позывном недопустимые знаки: %1</source>
        <translation>the callsign holds characters it may not have: %1</translation>
    </message>
    <message>
        <location line="+36"/>
        <source> (из кэша, %1)</source>
        <translation> (from the cache, %1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Источник</source>
        <translation>Source</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: не найден</source>
        <translation>%1: not found</translation>
    </message>
    <message>
        <location filename="../src/services/callbook/CallbookLookup.cpp" line="+104"/>
        <source>%1: бесплатная учётная запись даёт не все поля, подписка даёт больше</source>
        <translation>%1: a free account gives only some fields, a subscription gives more</translation>
    </message>
    <message>
        <location filename="../src/services/callbook/CallbookPage.cpp" line="+19"/>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../src/services/callbook/CallbookReply.cpp" line="+2"/>
        <source>пустой ответ</source>
        <translation>empty answer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>вместо ответа пришла веб-страница</source>
        <translation>a web page came instead of an answer</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>ответ не в формате справочника</source>
        <translation>the answer is not in the callbook&apos;s format</translation>
    </message>
</context>
<context>
    <name>CallbookPage</name>
    <message>
        <location filename="../src/services/callbook/CallbookPage.cpp" line="+20"/>
        <source>Справочник:</source>
        <translation>Callbook:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Если нет ответа:</source>
        <translation>If it does not answer:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QRZ.com, пользователь:</source>
        <translation>QRZ.com user:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QRZ.com, пароль:</source>
        <translation>QRZ.com password:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>HamQTH, пользователь:</source>
        <translation>HamQTH user:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>HamQTH, пароль:</source>
        <translation>HamQTH password:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>не менять</source>
        <translation>keep as it is</translation>
    </message>
</context>
<context>
    <name>CallbookPasswords</name>
    <message>
        <location filename="../src/services/callbook/CallbookPasswords.cpp" line="+66"/>
        <source>хранилище паролей не ответило</source>
        <translation>the password store did not answer</translation>
    </message>
</context>
<context>
    <name>CatControl</name>
    <message>
        <location filename="../src/rig/CatControl.cpp" line="+130"/>
        <location line="+32"/>
        <location line="+12"/>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Не выбран СОМ порт для САТ!</source>
        <translation>No serial port has been chosen for CAT!</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Не могу открыть порт %1</source>
        <translation>Cannot open the port %1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Не могу закрыть порт %1
Приложение будет закрыто.</source>
        <translation>Cannot close the port %1
The program will close.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Нет ответа от TRX %1, (CAT на - %2).
Убедитесь, что TRX подключен, проверьте номер СОМ порта и
повторите операцию.</source>
        <translation>No answer from the TRX %1 (CAT on %2).
Make sure the TRX is connected, check the serial port and
try again.</translation>
    </message>
</context>
<context>
    <name>Clublog</name>
    <message>
        <location filename="../src/services/clublog/ClublogSender.cpp" line="+25"/>
        <source>Club Log отказал в доступе с этими настройками (403); QSO не передаются, пока настройки Club Log не изменены.</source>
        <translation>Club Log refused access with these settings (403); no QSOs are sent until the Club Log settings are changed.</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Club Log не ответил за %1 с</source>
        <translation>Club Log did not answer within %1 s</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Club Log отказал в доступе (403): %1. QSO не передаются, пока настройки Club Log не изменены.</source>
        <translation>Club Log refused access (403): %1. No QSOs are sent until the Club Log settings are changed.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Club Log ответил %1: %2. QSO не передаются, пока настройки Club Log не изменены.</source>
        <translation>Club Log answered %1: %2. No QSOs are sent until the Club Log settings are changed.</translation>
    </message>
</context>
<context>
    <name>ClublogCommand</name>
    <message>
        <location filename="../src/services/clublog/ClublogCommand.cpp" line="+70"/>
        <source>Club Log: не заданы [CLUBLOG] Email= и Callsign= в options.ini.</source>
        <translation>Club Log: [CLUBLOG] Email= and Callsign= are not set in options.ini.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Пароль приложения Club Log для %1: </source>
        <translation>Club Log application password for %1: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ключ API Club Log: </source>
        <translation>Club Log API key: </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Club Log: нет пароля приложения или ключа API: ни в хранилище паролей, ни с терминала; ничего не передано.</source>
        <translation>Club Log: no application password or API key, neither in the password store nor from the terminal; nothing was sent.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Club Log отклонил QSO с %1 %2: %3</source>
        <translation>Club Log rejected the QSO with %1 %2: %3</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Club Log: %1; остальные QSO - при следующем запуске.</source>
        <translation>Club Log: %1; the other QSOs go with the next run.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Club Log принял QSO, но отметить их в журнале не удалось: %1</source>
        <translation>Club Log accepted the QSOs, but they could not be marked in the log: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Club Log: передано %1, дубликатов %2, отклонено %3, отложено %4.</source>
        <translation>Club Log: sent %1, duplicates %2, rejected %3, deferred %4.</translation>
    </message>
</context>
<context>
    <name>ClublogControl</name>
    <message>
        <location filename="../src/services/clublog/ClublogControl.cpp" line="+75"/>
        <source>Club Log отклонил QSO с %1: %2</source>
        <translation>Club Log rejected the QSO with %1: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Club Log: %1; повтор через %2 с</source>
        <translation>Club Log: %1; trying again in %2 s</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Передать QSO в Club Log...</source>
        <translation>Upload QSOs to Club Log...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Передаёт в Club Log QSO, ещё не отправленные туда</source>
        <translation>Uploads to Club Log the QSOs not yet sent there</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Настройки Club Log...</source>
        <translation>Club Log settings...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Учётная запись Club Log, пароль приложения, ключ API, передача в реальном времени</source>
        <translation>The Club Log account, application password, API key, real-time upload</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>Проверьте e-mail, позывной, пароль приложения и ключ API: Журнал -&gt; Настройки Club Log...</source>
        <translation>Check the e-mail, callsign, application password and API key: Log -&gt; Club Log settings...</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Club Log: QSO ждут пароль приложения и ключ API (Журнал -&gt; Настройки Club Log...)</source>
        <translation>Club Log: QSOs wait for the application password and the API key (Log -&gt; Club Log settings...)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Отметки Club Log записываются в журнал...</source>
        <translation>Writing the Club Log marks into the log...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Club Log принял QSO, но отметить их в журнале не удалось: %1</source>
        <translation>Club Log accepted the QSOs, but they could not be marked in the log: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Club Log: принято QSO: %1</source>
        <translation>Club Log: QSOs accepted: %1</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Измените настройки: Журнал -&gt; Настройки Club Log...</source>
        <translation>Change the settings: Log -&gt; Club Log settings...</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Передать в Club Log %1 QSO, каждое отдельным запросом? Весь журнал Club Log просит загружать файлом на своём сайте.</source>
        <translation>Send %1 QSOs to Club Log, one request each? Club Log asks for whole logs to be uploaded as a file on its site.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Club Log: новых QSO для передачи нет.</source>
        <translation>Club Log: no new QSOs to upload.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>QSO передаются в Club Log...</source>
        <translation>Uploading QSOs to Club Log...</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Передано в Club Log: %1 из %2</source>
        <translation>Sent to Club Log: %1 of %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Club Log не отвечает (%1); повтор через %2 с</source>
        <translation>Club Log does not answer (%1); trying again in %2 s</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Club Log: передано %1 (из них уже были в Club Log: %2), отклонено %3, отложено %4.</source>
        <translation>Club Log: sent %1 (of them already in Club Log: %2), rejected %3, deferred %4.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Отклонены:</source>
        <translation>Rejected:</translation>
    </message>
</context>
<context>
    <name>ClublogDialog</name>
    <message>
        <location filename="../src/services/clublog/ClublogDialog.cpp" line="+17"/>
        <source>Club Log</source>
        <translation>Club Log</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Передавать каждое новое QSO в Club Log сразу</source>
        <translation>Send each new QSO to Club Log at once</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>E-mail учётной записи:</source>
        <translation>Account e-mail:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Позывной журнала:</source>
        <translation>Log callsign:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пароль приложения:</source>
        <translation>Application password:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ключ API:</source>
        <translation>API key:</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>сохранён; пусто - не менять</source>
        <translation>stored; leave empty to keep it</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Пароль приложения создаётся в настройках Club Log (не пароль входа на сайт). Пароль и ключ хранятся в хранилище паролей рабочего стола, не в options.ini.</source>
        <translation>The application password is made in the Club Log settings (it is not the site login password). The password and the key are kept in the desktop password store, not in options.ini.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Укажите e-mail учётной записи Club Log.</source>
        <translation>Enter the Club Log account e-mail.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Укажите позывной журнала Club Log.</source>
        <translation>Enter the Club Log log callsign.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Укажите пароль приложения Club Log.</source>
        <translation>Enter the Club Log application password.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Укажите ключ API Club Log.</source>
        <translation>Enter the Club Log API key.</translation>
    </message>
</context>
<context>
    <name>ClusterClient</name>
    <message>
        <location filename="../src/cluster/ClusterClient.cpp" line="+21"/>
        <source>узел не отвечает</source>
        <translation>the node does not answer</translation>
    </message>
    <message>
        <location line="+73"/>
        <source>узел закрыл соединение</source>
        <translation>the node closed the connection</translation>
    </message>
</context>
<context>
    <name>ClusterOptionsPage</name>
    <message>
        <location filename="../src/cluster/ClusterOptionsPage.cpp" line="+15"/>
        <source>Адрес узла DX-кластера (DXSpider, CC Cluster, AR-Cluster)</source>
        <translation>Address of the DX cluster node (DXSpider, CC Cluster, AR-Cluster)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Пусто: позывной станции</source>
        <translation>Empty: the station&apos;s callsign</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Подключаться при запуске</source>
        <translation>Connect at start</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Узел:</source>
        <translation>Node:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Позывной для входа:</source>
        <translation>Login callsign:</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/app/CommandLine.cpp" line="+127"/>
        <source>для окна программы нужен дисплей, а его нет (не задана переменная DISPLAY). Без окна работают --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl, --upload-clublog, --lookup, --help и --version.</source>
        <translation>the program window needs a display, and there is none (DISPLAY is not set). Without a window, --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl, --upload-clublog, --lookup, --help and --version work.</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+21"/>
        <location line="+16"/>
        <location line="+34"/>
        <source>нет журнала %1</source>
        <translation>no log %1</translation>
    </message>
    <message>
        <location line="-67"/>
        <location line="+21"/>
        <location line="+33"/>
        <location line="+17"/>
        <location line="+173"/>
        <source>marlox: не удалось создать резервную копию в папке %1: %2</source>
        <translation>marlox: could not create a backup in the folder %1: %2</translation>
    </message>
    <message>
        <location line="-241"/>
        <location line="+20"/>
        <location line="+35"/>
        <source>marlox: файл-спутник не прочитан: %1</source>
        <translation>marlox: the companion file could not be read: %1</translation>
    </message>
    <message>
        <location line="-49"/>
        <source>Не могу записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>eQSL: не задан логин ([EQSL] User= в options.ini); ничего не передано.</source>
        <translation>eQSL: no login is set ([EQSL] User= in options.ini); nothing was sent.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>eQSL: нет пароля для %1 в хранилище паролей (%2); дайте его через --password-stdin. Ничего не передано.</source>
        <translation>eQSL: the password store has no password for %1 (%2); give it through --password-stdin. Nothing was sent.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>eQSL: пустой пароль; ничего не передано.</source>
        <translation>eQSL: the password is empty; nothing was sent.</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>Marlox: аппаратный журнал и управление трансивером FT-840.</source>
        <translation>Marlox: station logbook and FT-840 transceiver control.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записать журнал в ФАЙЛ ADIF (ADX, если имя кончается на .adx).</source>
        <translation>Write the log to the ADIF file FILE (ADX when the name ends in .adx).</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+2"/>
        <location line="+4"/>
        <location line="+1"/>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>С --export-adif: только ASCII, кириллица латиницей.</source>
        <translation>With --export-adif: ASCII only, Cyrillic in Latin letters.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавить в журнал QSO из ФАЙЛА ADIF (ADI или ADX).</source>
        <translation>Add the QSOs of the ADIF file FILE (ADI or ADX) to the log.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С --import-adif: добавлять и дубликаты.</source>
        <translation>With --import-adif: add duplicates too.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Папка с Data/ (по умолчанию текущая).</source>
        <translation>The folder that holds Data/ (the current one by default).</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ПАПКА</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Папка данных пользователя: $XDG_DATA_HOME/marlox (~/.local/share/marlox), создаётся при первом запуске.</source>
        <translation>The user&apos;s data folder: $XDG_DATA_HOME/marlox (~/.local/share/marlox), made at the first start.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Применить к журналу подтверждения из ФАЙЛА: отчёт LoTW (lotwreport.adi) или входящие eQSL.</source>
        <translation>Apply the confirmations in FILE to the log: a LoTW report (lotwreport.adi) or an eQSL inbox.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С --apply-qsl: записать подтверждения, не найденные в журнале, в ФАЙЛ ADIF.</source>
        <translation>With --apply-qsl: write the confirmations not found in the log to the ADIF file FILE.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Передать в LoTW через TQSL (tqsl) QSO, ещё не отправленные или изменённые после отправки; место станции TQSL берётся из [LOTW] Location=.</source>
        <translation>Upload to LoTW through TQSL (tqsl) the QSOs not yet sent or changed since they were sent; the TQSL station location comes from [LOTW] Location=.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Передать в eQSL QSO, ещё не отправленные или изменённые после отправки; логин берётся из [EQSL] User=, пароль из хранилища паролей (или --password-stdin).</source>
        <translation>Upload to eQSL the QSOs not yet sent or changed since they were sent; the login comes from [EQSL] User=, the password from the password store (or --password-stdin).</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Передать в Club Log QSO, ещё не отправленные туда; настройки из [CLUBLOG], пароль приложения и ключ API из хранилища паролей, --password-stdin (две строки) или с терминала.</source>
        <translation>Upload to Club Log the QSOs not yet sent there; the settings from [CLUBLOG], the application password and the API key from the password store, --password-stdin (two lines) or the terminal.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Показать версию.</source>
        <translation>Show the version.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Показать эту справку.</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Найти ПОЗЫВНОЙ в справочнике (QRZ.com, HamQTH).</source>
        <translation>Look up CALLSIGN in the callbook (QRZ.com, HamQTH).</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ПОЗЫВНОЙ</source>
        <translation>CALLSIGN</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>С --lookup, --upload-eqsl или --upload-clublog: пароль (справочника, eQSL; для Club Log две строки: пароль приложения и ключ API) со стандартного ввода.</source>
        <translation>With --lookup, --upload-eqsl or --upload-clublog: the password (of the callbook, eQSL; for Club Log two lines: the application password and the API key) from standard input.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Использование: marlox [параметры]</source>
        <translation>Usage: marlox [options]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Параметры:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>marlox: неизвестный параметр: %1

%2</source>
        <translation>marlox: unknown option: %1

%2</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>--export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl и --upload-clublog нельзя давать вместе.</source>
        <translation>--export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl and --upload-clublog cannot be given together.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--qsl-unmatched действует только с --apply-qsl.</source>
        <translation>--qsl-unmatched works only with --apply-qsl.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--ascii действует только с --export-adif.</source>
        <translation>--ascii works only with --export-adif.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>--allow-duplicates действует только с --import-adif.</source>
        <translation>--allow-duplicates works only with --import-adif.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>--data-dir и --user-data нельзя давать вместе.</source>
        <translation>--data-dir and --user-data cannot be given together.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>не могу создать папку %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>нет такой папки: %1</source>
        <translation>no such folder: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--password-stdin действует только с --lookup, --upload-eqsl и --upload-clublog.</source>
        <translation>--password-stdin works only with --lookup, --upload-eqsl and --upload-clublog.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--lookup нельзя давать вместе с --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl и --upload-clublog.</source>
        <translation>--lookup cannot be given together with --export-adif, --import-adif, --apply-qsl, --upload-lotw, --upload-eqsl and --upload-clublog.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Не могу завершить прерванное изменение журнала: %1</source>
        <translation>Cannot finish an interrupted change of the log: %1</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 Подтверждения из него вносит в журнал: marlox --apply-qsl %2</source>
        <translation>%1 Its confirmations go into the log with: marlox --apply-qsl %2</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Не могу создать папку %1: %2</source>
        <translation>Cannot create the folder %1: %2</translation>
    </message>
</context>
<context>
    <name>CountryFile</name>
    <message>
        <location filename="../src/dxcc/CountryFile.cpp" line="+428"/>
        <source>Файл стран cty.dat не найден: страны не определяются.</source>
        <translation>The country file cty.dat was not found: countries are not looked up.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Файл стран %1 не найден: страны не определяются.</source>
        <translation>The country file %1 was not found: countries are not looked up.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Не могу прочитать файл стран %1: страны не определяются.</source>
        <translation>Cannot read the country file %1: countries are not looked up.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Файл стран %1 повреждён (строка %2): страны не определяются.</source>
        <translation>The country file %1 is damaged (line %2): countries are not looked up.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Файл стран %1 пуст: страны не определяются.</source>
        <translation>The country file %1 is empty: countries are not looked up.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Файл cty.csv не найден: номера DXCC не известны.</source>
        <translation>The file cty.csv was not found: DXCC entity numbers are unknown.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Файл %1 не прочитан: номера DXCC не известны.</source>
        <translation>The file %1 could not be read: DXCC entity numbers are unknown.</translation>
    </message>
</context>
<context>
    <name>EditorCallbook</name>
    <message>
        <location filename="../src/logbook/EditorCallbook.cpp" line="+37"/>
        <source>Пароль для QRZ.com</source>
        <translation>Password for QRZ.com</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пароль для HamQTH</source>
        <translation>Password for HamQTH</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пароль пользователя %1:</source>
        <translation>Password of the user %1:</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>журнал, %1</source>
        <translation>log, %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Справочник не выбран: вкладка Callbook в настройках</source>
        <translation>No callbook chosen: the Callbook page of the options</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>В позывном недопустимые знаки</source>
        <translation>The callsign holds characters it may not have</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: нет в справочнике</source>
        <translation>%1: not in the callbook</translation>
    </message>
    <message>
        <location line="+5"/>
        <source> (%1)</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Обновить из справочника</source>
        <translation>Update from the callbook</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Заменить введённые имя и QTH данными справочника?</source>
        <translation>Replace the name and QTH typed in with the callbook&apos;s?</translation>
    </message>
    <message>
        <location line="+20"/>
        <source> %1 км, азимут %2°</source>
        <translation> %1 km, bearing %2°</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>через %1</source>
        <translation>via %1</translation>
    </message>
</context>
<context>
    <name>EntryCheck</name>
    <message>
        <location filename="../src/store/JournalRecord.h" line="+94"/>
        <source>Не указан позывной корреспондента!</source>
        <translation>The callsign is missing!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не указан рапорт корреспондента!</source>
        <translation>The RST received is missing!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не указан рапорт оператора!</source>
        <translation>The RST sent is missing!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не указано имя корреспондента!</source>
        <translation>The name is missing!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не указан QTH корреспондента!</source>
        <translation>The QTH is missing!</translation>
    </message>
</context>
<context>
    <name>EqslDownload</name>
    <message>
        <location filename="../src/services/eqsl/EqslDownload.cpp" line="+53"/>
        <source>на странице нет ссылки на файл ADIF</source>
        <translation>the page has no link to an ADIF file</translation>
    </message>
</context>
<context>
    <name>EqslUpload</name>
    <message>
        <location filename="../src/services/eqsl/EqslUpload.cpp" line="+78"/>
        <source>eQSL не сообщил, что принял записи</source>
        <translation>eQSL did not say it took the records</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>eQSL насчитал в файле записей: %1, а передано QSO: %2</source>
        <translation>eQSL counted %1 records in the file, and %2 QSOs were sent</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>ответ eQSL противоречив: %1 из %2 добавлено, дубликатов %3</source>
        <translation>eQSL&apos;s answer does not add up: %1 of %2 added, %3 duplicates</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>eQSL отклонил записей: %1, и не по всем ясно, какие это QSO</source>
        <translation>eQSL rejected %1 records, and not for all of them is it clear which QSOs they are</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>eQSL: %1; QSO не отмечены как отправленные.</source>
        <translation>eQSL: %1; the QSOs are not marked as sent.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>eQSL: новых QSO для передачи нет.</source>
        <translation>eQSL: there are no new QSOs to send.</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+35"/>
        <source>передача отменена</source>
        <translation>the upload was cancelled</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>сервер не ответил за %1 с</source>
        <translation>the server did not answer within %1 s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ошибка связи: %1</source>
        <translation>network error: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>сервер ответил HTTP %1 %2</source>
        <translation>the server answered HTTP %1 %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ответ пришёл не целиком: %1</source>
        <translation>the answer did not come whole: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>сервер отказал: &quot;%1&quot;</source>
        <translation>the server refused: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>непонятный ответ сервера (нет строки &quot;Result:&quot;)</source>
        <translation>an answer the program does not understand (no &quot;Result:&quot; line)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>eQSL: передано QSO: %1; добавлено: %2, уже были в eQSL: %3, отклонено: %4.</source>
        <translation>eQSL: QSOs sent: %1; added: %2, already in eQSL: %3, rejected: %4.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>eQSL: &quot;%1&quot;.</source>
        <translation>eQSL: &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>QSO не отмечены как отправленные.</source>
        <translation>No QSOs marked as sent.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO не отмечены как отправленные: %1.</source>
        <translation>The QSOs are not marked as sent: %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Но отметить их в журнале не удалось: %1</source>
        <translation>But marking them in the log failed: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Отмечено как отправленные: %1.</source>
        <translation>Marked as sent: %1.</translation>
    </message>
</context>
<context>
    <name>FatalStop</name>
    <message>
        <location filename="../src/ui/Messages.cpp" line="+29"/>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1
Приложение будет закрыто.</source>
        <translation>%1
The program will close.</translation>
    </message>
</context>
<context>
    <name>FileUnit</name>
    <message>
        <location filename="../src/platform/FileUnit.cpp" line="+281"/>
        <source>%1: испорчен, отложен в %2</source>
        <translation>%1: damaged, set aside as %2</translation>
    </message>
</context>
<context>
    <name>FreqFile</name>
    <message>
        <location filename="../src/freqdb/FreqFile.cpp" line="+61"/>
        <source>Не могу открыть файл базы частот.</source>
        <translation>Cannot open the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть файл базы частот.</source>
        <translation>Cannot close the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Файл базы частот не создан,
<byte value="xd"/>попробуйте восстановить файл с резервной копии.</source>
        <translation>The frequency database file has not been created,
<byte value="xd"/>try restoring the file from a backup.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Не могу создать новый файл базы частот.</source>
        <translation>Cannot create a new frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть новый файл базы частот.</source>
        <translation>Cannot close the new frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перемещаться по файлу базы частот.</source>
        <translation>Cannot seek in the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу призвести чтение из файла базы частот.</source>
        <translation>Cannot read from the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перейти в конец файла базы частот.</source>
        <translation>Cannot go to the end of the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу произвести запись в файл базы частот.</source>
        <translation>Cannot write to the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу обнулить файл базы частот.</source>
        <translation>Cannot empty the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу записать в файл базы частот.</source>
        <translation>Cannot write into the frequency database file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу обрезать файл базы частот.</source>
        <translation>Cannot truncate the frequency database file.</translation>
    </message>
    <message>
        <location line="+132"/>
        <source>Не могу прочитать файл %1.
%2</source>
        <translation>Cannot read the file %1.
%2</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Не могу записать файл %1.
%2</source>
        <translation>Cannot write the file %1.
%2</translation>
    </message>
</context>
<context>
    <name>FrontPanel</name>
    <message>
        <location filename="../src/rig/FrontPanel.cpp" line="+103"/>
        <source>Нет связи</source>
        <translation>No link</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <location filename="../src/ui/HelpWindow.cpp" line="+31"/>
        <source>Справка - Marlox FT-840</source>
        <translation>Help - Marlox FT-840</translation>
    </message>
</context>
<context>
    <name>JournalFile</name>
    <message>
        <location filename="../src/store/JournalFile.cpp" line="+36"/>
        <source>Файл журнала %1 (%2 байт) не помещается в памяти.</source>
        <translation>The log file %1 (%2 bytes) does not fit in memory.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Не могу открыть файл журнала.</source>
        <translation>Cannot open the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть файл журнала.</source>
        <translation>Cannot close the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Файл журнала не создан,
<byte value="xd"/>попробуйте восстановить файл с резервной копии.</source>
        <translation>The log file has not been created,
<byte value="xd"/>try restoring the file from a backup.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Не могу создать новый файл журнала.</source>
        <translation>Cannot create a new log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть новый файл журнала.</source>
        <translation>Cannot close the new log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перемещаться по файлу журнала.</source>
        <translation>Cannot seek in the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу призвести чтение из файла журнала.</source>
        <translation>Cannot read from the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перейти в конец файла журнала.</source>
        <translation>Cannot go to the end of the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу произвести запись в файл журнала.</source>
        <translation>Cannot write to the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перезаписать файл журнала.</source>
        <translation>Cannot rewrite the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу заменить запись в файле журнала.</source>
        <translation>Cannot replace a record in the log file.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу записать данные в файл журнала.</source>
        <translation>Cannot write the data to the log file.</translation>
    </message>
</context>
<context>
    <name>JournalModel</name>
    <message>
        <location filename="../src/logbook/JournalGrid.h" line="+35"/>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Позывной</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RST 1</source>
        <translation>Rcvd</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RST 2</source>
        <translation>Sent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QTH</source>
        <translation>QTH</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QSL</source>
        <translation>QSL</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Примечание</source>
        <translation>Comment</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Страна</source>
        <translation>Country</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>LoTW/eQSL</source>
        <translation>LoTW/eQSL</translation>
    </message>
    <message>
        <location filename="../src/logbook/JournalModel.cpp" line="+40"/>
        <source>%1: подтверждено</source>
        <translation>%1: confirmed</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: отправлено, не подтверждено</source>
        <translation>%1: sent, not confirmed</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>L - подтверждено в LoTW, l - отправлено в LoTW, ещё не подтверждено;
E - подтверждено в eQSL, e - отправлено в eQSL, ещё не подтверждено</source>
        <translation>L - confirmed in LoTW, l - sent to LoTW, not confirmed yet;
E - confirmed in eQSL, e - sent to eQSL, not confirmed yet</translation>
    </message>
</context>
<context>
    <name>JournalStops</name>
    <message>
        <location filename="../src/logbook/JournalStops.cpp" line="+30"/>
        <source>Не могу записать данные журнала.
%1</source>
        <translation>Cannot write the log data.
%1</translation>
    </message>
</context>
<context>
    <name>LanguagePage</name>
    <message>
        <location filename="../src/app/LanguagePage.cpp" line="+14"/>
        <source>Как в системе</source>
        <translation>As the system</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Русский</source>
        <translation>Russian</translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Язык интерфейса:</source>
        <translation>Interface language:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Новый язык интерфейса вступит в силу при следующем запуске программы.</source>
        <translation>A new interface language takes effect the next time the program starts.</translation>
    </message>
</context>
<context>
    <name>Locator</name>
    <message>
        <location filename="../src/dxcc/Locator.cpp" line="+79"/>
        <source>Локатор станции - квадрат из 4 или 6 знаков, например KO85 или KO85ut.</source>
        <translation>The station locator is a grid square of 4 or 6 characters, such as KO85 or KO85ut.</translation>
    </message>
</context>
<context>
    <name>Logbook</name>
    <message>
        <location filename="../src/logbook/LogbookAdd.cpp" line="+32"/>
        <source>QSO без позывного не записан</source>
        <translation>QSO without a callsign not logged</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSO без даты не записан</source>
        <translation>QSO without a date not logged</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>журнал не записан</source>
        <translation>the log was not written</translation>
    </message>
    <message>
        <location filename="../src/logbook/Logbook.cpp" line="+69"/>
        <source>QSO - %1 из %2</source>
        <translation>QSO - %1 of %2</translation>
    </message>
    <message>
        <location line="+273"/>
        <source>Добавление новой записи в журнал</source>
        <translation>New log entry</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Редактирование записи</source>
        <translation>Edit log entry</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Сохранить изменения?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Удалить запись из журнала?</source>
        <translation>Delete the entry from the log?</translation>
    </message>
    <message>
        <location filename="../src/logbook/LogbookLoad.cpp" line="+36"/>
        <source>Не могу завершить прерванное изменение журнала:
%1</source>
        <translation>Cannot finish an interrupted change of the log:
%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Файл журнала не найден, создать новый?</source>
        <translation>The log file was not found. Create a new one?</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>Файл журнала изменён другой программой: он стал короче.</source>
        <translation>Another program has changed the log file: it has become shorter.</translation>
    </message>
</context>
<context>
    <name>LotwUpload</name>
    <message>
        <location filename="../src/services/lotw/LotwUpload.cpp" line="+32"/>
        <source>QSO подписаны и переданы в LoTW</source>
        <translation>QSOs signed and uploaded to LoTW</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>отменено пользователем</source>
        <translation>cancelled by the user</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>LoTW отклонил файл</source>
        <translation>LoTW rejected the file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>неожиданный ответ сервера LoTW</source>
        <translation>unexpected answer from the LoTW server</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ошибка TQSL</source>
        <translation>TQSL error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ошибка библиотеки TQSL</source>
        <translation>TQSL library error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TQSL не может открыть входной файл</source>
        <translation>TQSL cannot open the input file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TQSL не может записать выходной файл</source>
        <translation>TQSL cannot write the output file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ничего не передано: все QSO уже были переданы или вне дат сертификата</source>
        <translation>nothing uploaded: every QSO was uploaded before or is outside the certificate&apos;s dates</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>часть QSO передана, часть пропущена (уже переданы или вне дат сертификата)</source>
        <translation>some QSOs uploaded, some skipped (uploaded before or outside the certificate&apos;s dates)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ошибка в параметрах TQSL (есть ли место станции [LOTW] Location=?)</source>
        <translation>error in the TQSL arguments (is the station location [LOTW] Location= set?)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>нет связи с LoTW</source>
        <translation>no connection to LoTW</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>TQSL завершилась с кодом %1</source>
        <translation>TQSL ended with code %1</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>LoTW: не задано место станции TQSL ([LOTW] Location= в options.ini); ничего не передано.</source>
        <translation>LoTW: no TQSL station location is set ([LOTW] Location= in options.ini); nothing uploaded.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>LoTW: передача отменена; ничего не передано.</source>
        <translation>LoTW: the upload was cancelled; nothing was sent.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>LoTW: новых QSO для передачи нет.</source>
        <translation>LoTW: no new QSOs to upload.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>LoTW: не могу записать временный файл %1: %2; ничего не передано.</source>
        <translation>LoTW: cannot write the temporary file %1: %2; nothing uploaded.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>LoTW: не могу запустить %1 (%2); установите TrustedQSL (пакет trustedqsl). Ничего не передано.</source>
        <translation>LoTW: cannot start %1 (%2); install TrustedQSL (package trustedqsl). Nothing uploaded.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>LoTW: передача отменена, TQSL остановлена; QSO не отмечены как отправленные. Что TQSL успела передать, она сама пропустит при следующей передаче.</source>
        <translation>LoTW: the upload was cancelled and TQSL stopped; the QSOs are not marked as sent. What TQSL had already uploaded it skips by itself at the next upload.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>LoTW: TQSL не закончила работу за %1 мин и остановлена; QSO не отмечены.</source>
        <translation>LoTW: TQSL did not finish within %1 min and was stopped; no QSOs marked.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>LoTW: TQSL передано QSO: %1; ответ TQSL (%2): %3.</source>
        <translation>LoTW: QSOs handed to TQSL: %1; TQSL answered (%2): %3.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Итог TQSL: &quot;%1&quot;.</source>
        <translation>TQSL final status: &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QSO не отмечены как отправленные.</source>
        <translation>No QSOs marked as sent.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Но отметить их в журнале не удалось: %1</source>
        <translation>But marking them in the log failed: %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Отмечено как отправленные: %1.</source>
        <translation>Marked as sent: %1.</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <location filename="../src/platform/ProfileFile.cpp" line="+265"/>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
</context>
<context>
    <name>QslApply</name>
    <message>
        <location filename="../src/services/QslApply.cpp" line="+51"/>
        <source>%1: новых подтверждений: %2, уже подтверждённых: %3, не найдено в журнале: %4</source>
        <translation>%1: new confirmations: %2, already confirmed: %3, not found in the log: %4</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Файл неполный (загрузка прервана?): применены только подтверждения, прочитанные целиком.</source>
        <translation>The file is incomplete (was the download cut short?): only the confirmations read in full were applied.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Подтверждения %1, не найденные в журнале (Marlox, %2 UTC)</source>
        <translation>%1 confirmations not found in the log (Marlox, %2 UTC)</translation>
    </message>
</context>
<context>
    <name>QslDialogs</name>
    <message>
        <location filename="../src/exchange/QslDialogs.cpp" line="+36"/>
        <source>Подтверждения QSL: отчёт LoTW или входящие eQSL</source>
        <translation>QSL confirmations: a LoTW report or an eQSL inbox</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ADIF (*.adi *.ADI);;Все файлы (*)</source>
        <translation>ADIF (*.adi *.ADI);;All files (*)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Подтверждения QSL применяются к журналу...</source>
        <translation>Applying the QSL confirmations to the log...</translation>
    </message>
    <message>
        <location line="+32"/>
        <location line="+185"/>
        <location line="+29"/>
        <source>Файл-спутник не прочитан: %1</source>
        <translation>The companion file could not be read: %1</translation>
    </message>
    <message>
        <location line="-209"/>
        <source>Сохранить ненайденные...</source>
        <translation>Save the unmatched...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Подтверждения, не найденные в журнале</source>
        <translation>Confirmations not found in the log</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ADI (*.adi)</source>
        <translation>ADI (*.adi)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Не могу записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Логин %1:</source>
        <translation>%1 login:</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Пароль %1 для %2:</source>
        <translation>%1 password for %2:</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>QSO передаются в LoTW через TQSL...</source>
        <translation>Uploading QSOs to LoTW through TQSL...</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>QSO передаются в eQSL...</source>
        <translation>Sending QSOs to eQSL...</translation>
    </message>
    <message>
        <location line="-111"/>
        <source>Загрузка подтверждений %1...</source>
        <translation>Downloading the %1 confirmations...</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+51"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>%1: новых подтверждений нет.</source>
        <translation>%1: no new confirmations.</translation>
    </message>
</context>
<context>
    <name>QslDownload</name>
    <message>
        <location filename="../src/services/QslDownload.cpp" line="+48"/>
        <source>%1: %2; журнал не изменён.</source>
        <translation>%1: %2; the log is unchanged.</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+42"/>
        <source>не могу записать файл %1: %2</source>
        <translation>cannot write the file %1: %2</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>загрузка отменена</source>
        <translation>download cancelled</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>сервер не ответил за %1 с</source>
        <translation>the server did not answer within %1 s</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ошибка связи: %1</source>
        <translation>network error: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>сервер ответил HTTP %1 %2</source>
        <translation>the server answered HTTP %1 %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>загрузка прервана: %1</source>
        <translation>download cut short: %1</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>сервер отказал: %1</source>
        <translation>the server refused: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>вместо файла ADIF пришла веб-страница (неверный логин или пароль?)</source>
        <translation>a web page came instead of an ADIF file (wrong login or password?)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>файл пришёл не целиком (нет отметки конца отчёта)</source>
        <translation>the file did not arrive whole (no end-of-report mark)</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>не могу сохранить файл %1</source>
        <translation>cannot save the file %1</translation>
    </message>
</context>
<context>
    <name>QslFile</name>
    <message>
        <location filename="../src/services/QslFile.cpp" line="+99"/>
        <source>Файл %1 — журнал QSO, а не подтверждения LoTW или eQSL; журнал не изменён.</source>
        <translation>The file %1 is a QSO log, not LoTW or eQSL confirmations; the log is unchanged.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>запись без &lt;EOR&gt; (файл обрезан) пропущена</source>
        <translation>a record without &lt;EOR&gt; (the file is cut short) was skipped</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>подтверждение без позывного, даты или времени пропущено</source>
        <translation>a confirmation without a callsign, date or time was skipped</translation>
    </message>
</context>
<context>
    <name>QslJournal</name>
    <message>
        <location filename="../src/services/QslJournal.cpp" line="+39"/>
        <source>%1: файл пришёл не целиком; журнал не изменён.</source>
        <translation>%1: the file did not arrive whole; the log is unchanged.</translation>
    </message>
</context>
<context>
    <name>QslSecrets</name>
    <message>
        <location filename="../src/services/QslSecrets.cpp" line="+61"/>
        <source>хранилище паролей не ответило</source>
        <translation>the password store did not answer</translation>
    </message>
</context>
<context>
    <name>QsoConfirm</name>
    <message>
        <location filename="../src/store/QsoConfirm.cpp" line="+43"/>
        <location line="+130"/>
        <source>Не могу открыть файл журнала %1: %2</source>
        <translation>Cannot open the log file %1: %2</translation>
    </message>
    <message>
        <location line="-120"/>
        <location line="+130"/>
        <source>Не могу прочитать файл журнала %1: %2</source>
        <translation>Cannot read the log file %1: %2</translation>
    </message>
    <message>
        <location line="+72"/>
        <source>Не могу завершить прерванное изменение журнала: %1</source>
        <translation>Cannot finish an interrupted change of the log: %1</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Не могу прочитать %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Не могу записать %1: %2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Не могу записать %1; журнал не изменён.</source>
        <translation>Cannot write %1; the log is unchanged.</translation>
    </message>
</context>
<context>
    <name>QsoStore</name>
    <message>
        <location filename="../src/store/StoreExport.cpp" line="+51"/>
        <location filename="../src/store/StoreImport.cpp" line="+45"/>
        <source>Не могу завершить прерванное изменение журнала: %1</source>
        <translation>Cannot finish an interrupted change of the log: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Не могу открыть файл журнала %1: %2</source>
        <translation>Cannot open the log file %1: %2</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>ADIF нельзя записать в файл журнала %1</source>
        <translation>ADIF cannot be written into the log file %1</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Не могу создать файл %1: %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Не могу прочитать файл журнала %1: %2</source>
        <translation>Cannot read the log file %1: %2</translation>
    </message>
    <message>
        <location line="+21"/>
        <location line="+14"/>
        <location line="+3"/>
        <location line="+2"/>
        <source>Не могу записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>в файле-спутнике пропущено испорченных мест: %1</source>
        <translation>damaged parts skipped in the companion file: %1</translation>
    </message>
    <message>
        <location filename="../src/store/StoreImport.cpp" line="+4"/>
        <source>Журнал не найден: %1</source>
        <translation>Log not found: %1</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>QSO с %1 пропущено: %2</source>
        <translation>QSO with %1 skipped: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>QSO пропущено: %1</source>
        <translation>QSO skipped: %1</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>нет позывного (CALL)</source>
        <translation>no callsign (CALL)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>нет даты (QSO_DATE нет или не читается)</source>
        <translation>no date (QSO_DATE missing or unreadable)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>поля, которых нет в журнале, вместе длиннее 16 МБ; они не сохранены</source>
        <translation>the fields the log has no room for are longer than 16 MB together; they were not kept</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSO с %1: %2</source>
        <translation>QSO with %1: %2</translation>
    </message>
    <message>
        <location line="+59"/>
        <source>%1
%2
Журнал не изменён.</source>
        <translation>%1
%2
The log is unchanged.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Не могу записать файл-спутник: %1
Журнал не изменён.</source>
        <translation>Cannot write the companion file: %1
The log is unchanged.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Не могу записать файл-спутник %1
Журнал не изменён.</source>
        <translation>Cannot write the companion file %1
The log is unchanged.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>не удалось сбросить на диск папку Data: %1</source>
        <translation>could not flush the Data folder to disk: %1</translation>
    </message>
</context>
<context>
    <name>SpotLine</name>
    <message>
        <location filename="../src/cluster/SpotParser.cpp" line="+139"/>
        <source>не частота: &quot;%1&quot;</source>
        <translation>not a frequency: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>не позывной: &quot;%1&quot;</source>
        <translation>not a callsign: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>нет двоеточия после спотера</source>
        <translation>no colon after the spotter&apos;s call</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>не спотер: &quot;%1&quot;</source>
        <translation>not a spotter: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>SpotModel</name>
    <message>
        <location filename="../src/cluster/SpotModel.cpp" line="+166"/>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Позывной</source>
        <translation>Callsign</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Страна</source>
        <translation>Country</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Конт.</source>
        <translation>Cont.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Спотов</source>
        <translation>Spots</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Спотер</source>
        <translation>Spotter</translation>
    </message>
</context>
<context>
    <name>TTimedMsgForm</name>
    <message>
        <location filename="../src/app/TimedMsgForm.cpp" line="+37"/>
        <source>&amp;Да</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Нет</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Прервать</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пов&amp;тор</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пр&amp;опустить</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Все</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Нет для все&amp;х</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Да д&amp;ля всех</source>
        <translation>Yes to A&amp;ll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Приостановить отсчет</source>
        <translation>Pause the countdown</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Продолжить отсчет</source>
        <translation>Resume the countdown</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Сообщение</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Подтверждение</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <location filename="../src/app/TfrmAbout.cpp" line="+41"/>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Marlox Аппаратный журнал, CAT управление Yaesu FT-840</source>
        <translation>Marlox station logbook, CAT control of the Yaesu FT-840</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Версия - 1.0 beta. Сборка - 588</source>
        <translation>Version 1.0 beta. Build 588</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Бесплатная программа</source>
        <translation>Freeware</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Список стран: %1</source>
        <translation>Country list: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>нет</source>
        <translation>none</translation>
    </message>
</context>
<context>
    <name>TfrmBaseFreq</name>
    <message>
        <location filename="../src/freqdb/FreqTuning.cpp" line="+33"/>
        <source>&apos;%1&apos; - неверное значение частоты.</source>
        <translation>&apos;%1&apos; is not a valid frequency.</translation>
    </message>
    <message>
        <location filename="../src/freqdb/TfrmBaseFreq.cpp" line="+56"/>
        <source>База частот</source>
        <translation>Frequency database</translation>
    </message>
    <message>
        <location line="+16"/>
        <source> Категория </source>
        <translation> Category </translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Список </source>
        <translation> List </translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+3"/>
        <source>Частота:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Мода:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Описание:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>До&amp;бавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Очистить</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Установить как текущую частоту</source>
        <translation>&amp;Set as the current frequency</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Удалить из списка</source>
        <translation>&amp;Remove from the list</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Частота</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Мода</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Файл базы частот не найден, создать новый?</source>
        <translation>The frequency database file was not found. Create a new one?</translation>
    </message>
    <message>
        <location line="+167"/>
        <source>Наименование категории</source>
        <translation>Category name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавление категории</source>
        <translation>New category</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+25"/>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
    <message>
        <location line="-24"/>
        <source>Наименование категории не должно превышать 20 символов.</source>
        <translation>A category name may not be longer than 20 characters.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Нельзя удалить категорию,<byte value="xd"/>
если в ней есть записи.</source>
        <translation>The category cannot be deleted<byte value="xd"/>
while it holds entries.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Удалить запись?</source>
        <translation>Delete the entry?</translation>
    </message>
</context>
<context>
    <name>TfrmCluster</name>
    <message>
        <location filename="../src/cluster/TfrmCluster.cpp" line="+33"/>
        <source>DX-кластер</source>
        <translation>DX cluster</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Только если узел его спрашивает; нигде не сохраняется</source>
        <translation>Only when the node asks for it; never stored</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Все диапазоны</source>
        <translation>All bands</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Все виды</source>
        <translation>All modes</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>CW</source>
        <translation>CW</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Цифровые</source>
        <translation>Digital</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Телефон</source>
        <translation>Phone</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Все континенты</source>
        <translation>All continents</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Только нужные</source>
        <translation>Needed only</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Новые страны и новые диапазоны</source>
        <translation>New countries and new bands</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Команда узлу (SH/DX, SET/FILTER ...), Enter - отправить</source>
        <translation>A command to the node (SH/DX, SET/FILTER ...), Enter sends it</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>не задан адрес узла (Настройка, DX-кластер)</source>
        <translation>no node address set (Options, DX cluster)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>не задан позывной для входа (Настройка, DX-кластер)</source>
        <translation>no login callsign set (Options, DX cluster)</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>нет соединения с узлом: команда не отправлена</source>
        <translation>not connected to the node: the command was not sent</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Отключить</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Не подключено</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Не подключено: %1</source>
        <translation>Not connected: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Подключение к %1...</source>
        <translation>Connecting to %1...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Подключено к %1 как %2</source>
        <translation>Connected to %1 as %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Нет связи с %1 (%2), новая попытка через %3 с</source>
        <translation>No link to %1 (%2), trying again in %3 s</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1    [не спот: %2]</source>
        <translation>%1    [not a spot: %2]</translation>
    </message>
</context>
<context>
    <name>TfrmEditRecord</name>
    <message>
        <location filename="../src/logbook/TfrmEditRecord.cpp" line="+80"/>
        <location line="+27"/>
        <source>отправлено</source>
        <translation>sent</translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+9"/>
        <source>запрошено</source>
        <translation>requested</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>в очереди</source>
        <translation>queued</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>не отправлять</source>
        <translation>not to be sent</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+8"/>
        <source>не принято</source>
        <translation>rejected</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+20"/>
        <source>подтверждено</source>
        <translation>confirmed</translation>
    </message>
    <message>
        <location line="-18"/>
        <source>не подтверждено</source>
        <translation>not confirmed</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>передано</source>
        <translation>uploaded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>не передавать</source>
        <translation>not to be uploaded</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>изменено после передачи</source>
        <translation>changed since the upload</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Запись журнала</source>
        <translation>Log entry</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Дата:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Частота:</source>
        <translation>Frequency:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Корреспондент:</source>
        <translation>Callsign:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RST корреспондента:</source>
        <translation>RST received:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RST оператора:</source>
        <translation>RST sent:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имя корреспондента:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QTH корреспондента:</source>
        <translation>QTH:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Примечание:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>QSO подтверждено</source>
        <translation>QSO confirmed</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO не подтверждено</source>
        <translation>QSO not confirmed</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>До&amp;бавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Обновить из справочника</source>
        <translation>Update from the callbook</translation>
    </message>
    <message>
        <location line="+119"/>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TfrmFonetic</name>
    <message>
        <location filename="../src/app/TfrmFonetic.cpp" line="+11"/>
        <source>Фонетический алфавит</source>
        <translation>Phonetic alphabet</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <location filename="../src/app/TfrmMain.cpp" line="+58"/>
        <source>Marlox [Аппаратный журнал, CAT управление YAESU FT-840] v.1.0 beta</source>
        <translation>Marlox [Station logbook, CAT control of the YAESU FT-840] v.1.0 beta</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Не могу создать папку %1
Приложение будет закрыто.</source>
        <translation>Cannot create the folder %1
The program will close.</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Журнал</source>
        <translation>Log</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Меню операций работы с журналом учета QSO</source>
        <translation>Menu of the QSO log commands</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+80"/>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <location line="-79"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+74"/>
        <source>Добавляет новую запись в журнал</source>
        <translation>Adds a new entry to the log</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+80"/>
        <source>Редактировать</source>
        <translation>Edit</translation>
    </message>
    <message>
        <location line="-79"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+2"/>
        <source>Редактирует текущую запись в журнале</source>
        <translation>Edits the current log entry</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+79"/>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <location line="-78"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+2"/>
        <source>Удаляет текущую запись из журнала</source>
        <translation>Deletes the current entry from the log</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Поиск...</source>
        <translation>Search...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ищет QSO в журнале по позывному, имени, QTH, примечанию</source>
        <translation>Searches the log for QSOs by callsign, name, QTH or comment</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSO по годам и диапазонам, страны DXCC</source>
        <translation>QSOs by year and band, DXCC entities</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Экспорт ADIF...</source>
        <translation>Export ADIF...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записывает журнал в файл ADIF (ADI или ADX)</source>
        <translation>Writes the log to an ADIF file (ADI or ADX)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Импорт ADIF...</source>
        <translation>Import ADIF...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавляет в журнал QSO из файла ADIF (ADI или ADX)</source>
        <translation>Adds the QSOs of an ADIF file (ADI or ADX) to the log</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Применить подтверждения QSL...</source>
        <translation>Apply QSL confirmations...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Отмечает QSO, подтверждённые в отчёте LoTW или во входящих eQSL</source>
        <translation>Marks the QSOs confirmed in a LoTW report or an eQSL inbox</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Загрузить подтверждения LoTW...</source>
        <translation>Download LoTW confirmations...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Загружает из LoTW подтверждения, полученные после прошлой загрузки, и отмечает QSO</source>
        <translation>Downloads the LoTW confirmations received since the last download and marks the QSOs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Загрузить подтверждения eQSL...</source>
        <translation>Download eQSL confirmations...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Загружает входящие eQSL после прошлой загрузки и отмечает QSO</source>
        <translation>Downloads the eQSL inbox since the last download and marks the QSOs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Передать QSO в LoTW...</source>
        <translation>Upload QSOs to LoTW...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Передаёт в LoTW через TQSL QSO, ещё не отправленные или изменённые после отправки</source>
        <translation>Uploads to LoTW through TQSL the QSOs not yet sent or changed since they were sent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Передать QSO в eQSL...</source>
        <translation>Upload QSOs to eQSL...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Передаёт в eQSL QSO, ещё не отправленные или изменённые после отправки</source>
        <translation>Uploads to eQSL the QSOs not yet sent or changed since they were sent</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Восстановить из копии...</source>
        <translation>Restore from a backup...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Заменяет журнал и базу частот резервной копией</source>
        <translation>Replaces the log and the frequency database with a backup</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Сервис</source>
        <translation>Tools</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Меню сервисных операций</source>
        <translation>Menu of the tools</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>База частот</source>
        <translation>Frequency database</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+2"/>
        <source>База данных частот</source>
        <translation>Database of frequencies</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Фонетический алфавит</source>
        <translation>Phonetic alphabet</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>DX-кластер</source>
        <translation>DX cluster</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Споты DX-кластера: что ещё нужно журналу</source>
        <translation>DX cluster spots: what the log still needs</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Сохраняет копию журнала и базы частот в папке BakUp</source>
        <translation>Saves a copy of the log and the frequency database in the BakUp folder</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Настройка</source>
        <translation>Options</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+2"/>
        <source>Настройка приложения</source>
        <translation>Program options</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../src/app/TfrmMainRegions.cpp" line="+3"/>
        <source>Завершение работы с приложением</source>
        <translation>Closes the program</translation>
    </message>
    <message>
        <location filename="../src/app/TfrmMainRegions.cpp" line="-15"/>
        <source>Панель быстрого доступа к функциям меню</source>
        <translation>Toolbar with the menu commands</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Панель управления трансивером</source>
        <translation>Transceiver control panel</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Прогресс бар - отображает состояние выполнение операций</source>
        <translation>Progress bar: shows how far a task has got</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Поиск:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>позывной, * и ? - шаблоны</source>
        <translation>callsign, * and ? as wildcards</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имя, QTH, примечание</source>
        <translation>Name, QTH, comment</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Все QSO</source>
        <translation>All QSOs</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO подтверждено</source>
        <translation>QSO confirmed</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO не подтверждено</source>
        <translation>QSO not confirmed</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Поиск QSO: Esc - показать все записи</source>
        <translation>QSO search: Esc shows all entries</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Marlox [Аппаратный журнал YAESU FT-840] v.1.0 beta</source>
        <translation>Marlox [Station logbook, YAESU FT-840] v.1.0 beta</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Статусная строка - отображает комментарий, количество записей в журнале, время GMT, дату GMT</source>
        <translation>Status bar: shows a hint, the number of log entries, the GMT time and the GMT date</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Wait...</source>
        <translation>Wait...</translation>
    </message>
    <message>
        <location filename="../src/app/TfrmMain.cpp" line="+159"/>
        <source>Завершить работу?</source>
        <translation>Quit the program?</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <location filename="../src/app/TfrmOptions.cpp" line="+122"/>
        <source>Настроки приложения</source>
        <translation>Program options</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Окно настроек</source>
        <translation>Options window</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Трансивер</source>
        <translation>Transceiver</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>DX-кластер</source>
        <translation>DX cluster</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Резервные копии</source>
        <translation>Backups</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Хранить резервных копий:</source>
        <translation>Backups to keep:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Сколько последних копий хранить в папке BakUp</source>
        <translation>How many of the latest backups to keep in the BakUp folder</translation>
    </message>
    <message>
        <location line="+7"/>
        <source> Настройки CAT (Computer Aided Transceiver)  Yaesu FT-840 </source>
        <translation> CAT (Computer Aided Transceiver) settings  Yaesu FT-840 </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Последовательный порт:</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Задержка (Pacing):</source>
        <translation>Pacing:</translation>
    </message>
    <message>
        <location line="+21"/>
        <source> Управление TRX </source>
        <translation> TRX control </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DOWN/UP шаг перестройки: </source>
        <translation>DOWN/UP tuning step: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Клавиша включения PTT: </source>
        <translation>PTT hot key: </translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Радиостанция:</source>
        <translation>Radio:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Скорость:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>своя</source>
        <translation>default</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>С&amp;правка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <location line="+168"/>
        <source>Общие</source>
        <translation>General</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Локатор станции:</source>
        <translation>Station locator:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Квадрат QTH станции, 4 или 6 знаков (KO85 или KO85ut): азимут и расстояние до корреспондента</source>
        <translation>The station&apos;s grid square, 4 or 6 characters (KO85 or KO85ut): bearing and distance to the other station</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Внимание</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TfrmRestore</name>
    <message>
        <location filename="../src/backup/TfrmRestore.cpp" line="+17"/>
        <source>Восстановление из резервной копии</source>
        <translation>Restore from a backup</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Резервные копии (время GMT):</source>
        <translation>Backups (GMT):</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Дата и время</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Резервных копий нет.</source>
        <translation>There are no backups.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfrmStatistics</name>
    <message>
        <location filename="../src/logbook/TfrmStatistics.cpp" line="+77"/>
        <source>Всего</source>
        <translation>Total</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Подтверждения:</source>
        <translation>Confirmations:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>бумажные QSL</source>
        <translation>paper QSL</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>бумажные QSL и LoTW</source>
        <translation>paper QSL and LoTW</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Какие подтверждения засчитывают QSO и страну</source>
        <translation>Which confirmations count a QSO and a country as confirmed</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Диапазон</source>
        <translation>Band</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Стран DXCC сработано</source>
        <translation>DXCC entities worked</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Стран DXCC подтверждено</source>
        <translation>DXCC entities confirmed</translation>
    </message>
    <message>
        <location line="+187"/>
        <source>QSO: %1, подтверждено: %2.  Стран DXCC сработано: %3, подтверждено: %4.</source>
        <translation>QSOs: %1, confirmed: %2.  DXCC entities worked: %3, confirmed: %4.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>  Список стран не прочитан: страны не определяются.</source>
        <translation>  The country list could not be read: countries are not looked up.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>  Без страны: %1.</source>
        <translation>  Without a country: %1.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>без даты</source>
        <translation>no date</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>QSO по годам</source>
        <translation>QSOs by year</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>QSO по диапазонам</source>
        <translation>QSOs by band</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Журнал ещё просматривается, статистика появится через мгновение...</source>
        <translation>The log is still being read; the statistics will appear in a moment...</translation>
    </message>
</context>
<context>
    <name>WorkedIndex</name>
    <message>
        <location filename="../src/store/WorkedIndex.cpp" line="+71"/>
        <source>Новая страна!</source>
        <translation>New country!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Новый диапазон!</source>
        <translation>New band!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Связей не было</source>
        <translation>Not worked before</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Связей: %1</source>
        <translation>QSOs: %1</translation>
    </message>
</context>
<context>
    <name>WorkedSummary</name>
    <message>
        <location filename="../src/store/WorkedSummary.cpp" line="+19"/>
        <source>%1 км</source>
        <translation>%1 km</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Страна не определена</source>
        <translation>Country unknown</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>азимут %1°</source>
        <translation>bearing %1°</translation>
    </message>
</context>
<context>
    <name>Wsjtx</name>
    <message>
        <location filename="../src/wsjtx/WsjtxReceiver.cpp" line="+59"/>
        <source>Не могу понять адрес &quot;%1&quot;</source>
        <translation>Cannot make sense of the address &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Не могу открыть порт UDP %1 на %2: %3</source>
        <translation>Cannot open the UDP port %1 on %2: %3</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Не могу войти в группу %1: %2</source>
        <translation>Cannot join the group %1: %2</translation>
    </message>
    <message>
        <location filename="../src/wsjtx/WsjtxSettings.cpp" line="+39"/>
        <source>Не могу понять адрес пересылки &quot;%1&quot; (нужно адрес:порт, например 127.0.0.1:2238)</source>
        <translation>Cannot make sense of the forwarding address &quot;%1&quot; (it takes address:port, such as 127.0.0.1:2238)</translation>
    </message>
</context>
<context>
    <name>WsjtxControl</name>
    <message>
        <location filename="../src/wsjtx/WsjtxControl.cpp" line="+33"/>
        <source>WSJT-X: слушаю %1:%2</source>
        <translation>WSJT-X: listening on %1:%2</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>QSO %1 %2 %3 из %4</source>
        <translation>QSO %1 %2 %3 from %4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>QSO %1 из %2 не записан: %3</source>
        <translation>QSO %1 from %2 not logged: %3</translation>
    </message>
</context>
<context>
    <name>WsjtxOptionsPage</name>
    <message>
        <location filename="../src/wsjtx/WsjtxOptionsPage.cpp" line="+15"/>
        <source>WSJT-X / JTDX</source>
        <translation>WSJT-X / JTDX</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Записывать в журнал QSO из WSJT-X и JTDX</source>
        <translation>Log the QSOs of WSJT-X and JTDX</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>127.0.0.1, или группа multicast, например 224.0.0.1</source>
        <translation>127.0.0.1, or a multicast group such as 224.0.0.1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Адрес UDP:</source>
        <translation>UDP address:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Адрес:порт через запятую, например 127.0.0.1:2238</source>
        <translation>address:port, separated by commas, such as 127.0.0.1:2238</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пересылать на:</source>
        <translation>Forward to:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>В WSJT-X: Settings, Reporting, UDP Server - тот же адрес и порт.</source>
        <translation>In WSJT-X: Settings, Reporting, UDP Server: the same address and port.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Не могу понять адрес UDP &quot;%1&quot; (нужно, например, 127.0.0.1 или 224.0.0.1)</source>
        <translation>Cannot make sense of the UDP address &quot;%1&quot; (it takes, for example, 127.0.0.1 or 224.0.0.1)</translation>
    </message>
</context>
</TS>
