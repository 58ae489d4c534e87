<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>AdifDialogs</name>
    <message>
        <location filename="../src/exchange/AdifDialogs.cpp" line="+139"/>
        <source>Резервная копия данных перед импортом...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Импорт ADIF в журнал...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupControl</name>
    <message>
        <location filename="../src/backup/BackupControl.cpp" line="+18"/>
        <source>Не удалось создать резервную копию в папке
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Резервная копия сохранена в папке
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Заменить журнал и базу частот резервной копией от %1 (GMT)?
Текущие файлы будут сохранены в новой резервной копии.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Не удалось восстановить данные из копии
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Band</name>
    <message>
        <location filename="../src/dxcc/Band.cpp" line="+18"/>
        <source>вне диапазонов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>без частоты</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CatControl</name>
    <message>
        <location filename="../src/rig/CatControl.cpp" line="+130"/>
        <location line="+32"/>
        <location line="+12"/>
        <source>Внимание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-43"/>
        <source>Не выбран СОМ порт для САТ!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Не могу открыть порт %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Не могу закрыть порт %1
Приложение будет закрыто.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Нет ответа от TRX %1, (CAT на - %2).
Убедитесь, что TRX подключен, проверьте номер СОМ порта и
повторите операцию.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountryFile</name>
    <message>
        <location filename="../src/dxcc/CountryFile.cpp" line="+436"/>
        <source>Файл стран cty.dat не найден: страны не определяются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Файл стран %1 не найден: страны не определяются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Не могу прочитать файл стран %1: страны не определяются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Файл стран %1 повреждён (строка %2): страны не определяются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Файл стран %1 пуст: страны не определяются.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Файл cty.csv не найден: номера DXCC не известны.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Файл %1 не прочитан: номера DXCC не известны.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FatalStop</name>
    <message>
        <location filename="../src/ui/Messages.cpp" line="+29"/>
        <source>Внимание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1
Приложение будет закрыто.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileUnit</name>
    <message>
        <location filename="../src/platform/FileUnit.cpp" line="+281"/>
        <source>%1: испорчен, отложен в %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FreqFile</name>
    <message>
        <location filename="../src/freqdb/FreqFile.cpp" line="+61"/>
        <source>Не могу открыть файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Файл базы частот не создан,
<byte value="xd"/>попробуйте восстановить файл с резервной копии.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Не могу создать новый файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу закрыть новый файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перемещаться по файлу базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу призвести чтение из файла базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу перейти в конец файла базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу произвести запись в файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу обнулить файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу записать в файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Не могу обрезать файл базы частот.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+132"/>
        <source>Не могу прочитать файл %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Не могу записать файл %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrontPanel</name>
    <message>
        <location filename="../src/rig/FrontPanel.cpp" line="+103"/>
        <source>Нет связи</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <location filename="../src/ui/HelpWindow.cpp" line="+30"/>
        <source>Справка - Marlox FT-840</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Locator</name>
    <message>
        <location filename="../src/dxcc/Locator.cpp" line="+79"/>
        <source>Локатор станции - квадрат из 4 или 6 знаков, например KO85 или KO85ut.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Logbook</name>
    <message>
        <location filename="../src/logbook/LogbookAdd.cpp" line="+19"/>
        <source>QSO без позывного не записан</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSO без даты не записан</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>журнал не записан</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTimedMsgForm</name>
    <message>
        <location filename="../src/app/TimedMsgForm.cpp" line="+37"/>
        <source>&amp;Да</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Нет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Прервать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пов&amp;тор</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пр&amp;опустить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Все</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Нет для все&amp;х</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Да д&amp;ля всех</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Приостановить отсчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Продолжить отсчет</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Предупреждение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ошибка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Сообщение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Подтверждение</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <location filename="../src/app/TfrmAbout.cpp" line="+41"/>
        <source>О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Marlox Аппаратный журнал, CAT управление Yaesu FT-840</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Версия - 1.0 beta. Сборка - 588</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Бесплатная программа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Список стран: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>нет</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmBaseFreq</name>
    <message>
        <location filename="../src/freqdb/FreqTuning.cpp" line="+33"/>
        <source>&apos;%1&apos; - неверное значение частоты.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/freqdb/TfrmBaseFreq.cpp" line="+56"/>
        <source>База частот</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source> Категория </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source> Список </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+3"/>
        <source>Частота:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Мода:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Описание:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>До&amp;бавить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <source>&amp;Добавить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Удалить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Установить как текущую частоту</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Удалить из списка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Частота</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Мода</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Описание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Файл базы частот не найден, создать новый?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+167"/>
        <source>Наименование категории</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавление категории</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+25"/>
        <source>Внимание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-24"/>
        <source>Наименование категории не должно превышать 20 символов.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Нельзя удалить категорию,<byte value="xd"/>
если в ней есть записи.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Удалить запись?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmFonetic</name>
    <message>
        <location filename="../src/app/TfrmFonetic.cpp" line="+11"/>
        <source>Фонетический алфавит</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <location filename="../src/app/TfrmMain.cpp" line="+66"/>
        <source>Marlox [Аппаратный журнал, CAT управление YAESU FT-840] v.1.0 beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Не могу создать папку %1
Приложение будет закрыто.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Журнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Меню операций работы с журналом учета QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+58"/>
        <source>Добавить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-57"/>
        <location line="+95"/>
        <source>Добавляет новую запись в журнал</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-94"/>
        <location line="+58"/>
        <source>Редактировать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-57"/>
        <location line="+95"/>
        <source>Редактирует текущую запись в журнале</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-93"/>
        <location line="+57"/>
        <source>Удалить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-56"/>
        <location line="+94"/>
        <source>Удаляет текущую запись из журнала</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-93"/>
        <source>Поиск...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ищет QSO в журнале по позывному, имени, QTH, примечанию</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Статистика</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QSO по годам и диапазонам, страны DXCC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Экспорт ADIF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Записывает журнал в файл ADIF (ADI или ADX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Импорт ADIF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Добавляет в журнал QSO из файла ADIF (ADI или ADX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Восстановить из копии...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Заменяет журнал и базу частот резервной копией</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Сервис</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Меню сервисных операций</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>База частот</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+66"/>
        <source>База данных частот</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-65"/>
        <source>Фонетический алфавит</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Резервная копия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Сохраняет копию журнала и базы частот в папке BakUp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Настройка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+54"/>
        <source>Настройка приложения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-53"/>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+55"/>
        <source>Завершение работы с приложением</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Панель быстрого доступа к функциям меню</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Панель управления трансивером</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Прогресс бар - отображает состояние выполнение операций</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Поиск:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>позывной, * и ? - шаблоны</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Имя, QTH, примечание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Все QSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO подтверждено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>QSO не подтверждено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Поиск QSO: Esc - показать все записи</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Marlox [Аппаратный журнал YAESU FT-840] v.1.0 beta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Статусная строка - отображает комментарий, количество записей в журнале, время GMT, дату GMT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+177"/>
        <source>Завершить работу?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmRestore</name>
    <message>
        <location filename="../src/backup/TfrmRestore.cpp" line="+17"/>
        <source>Восстановление из резервной копии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Резервные копии (время GMT):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Дата и время</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Резервных копий нет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Восстановить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkedIndex</name>
    <message>
        <location filename="../src/store/WorkedIndex.cpp" line="+70"/>
        <source>Новая страна!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Новый диапазон!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Связей не было</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Связей: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkedSummary</name>
    <message>
        <location filename="../src/store/WorkedSummary.cpp" line="+19"/>
        <source>%1 км</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Страна не определена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>азимут %1°</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Wsjtx</name>
    <message>
        <location filename="../src/wsjtx/WsjtxReceiver.cpp" line="+59"/>
        <source>Не могу понять адрес &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Не могу открыть порт UDP %1 на %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Не могу войти в группу %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/wsjtx/WsjtxSettings.cpp" line="+39"/>
        <source>Не могу понять адрес пересылки &quot;%1&quot; (нужно адрес:порт, например 127.0.0.1:2238)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WsjtxControl</name>
    <message>
        <location filename="../src/wsjtx/WsjtxControl.cpp" line="+33"/>
        <source>WSJT-X: слушаю %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>QSO %1 %2 %3 из %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>QSO %1 из %2 не записан: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WsjtxOptionsPage</name>
    <message>
        <location filename="../src/wsjtx/WsjtxOptionsPage.cpp" line="+15"/>
        <source>WSJT-X / JTDX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Записывать в журнал QSO из WSJT-X и JTDX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>127.0.0.1, или группа multicast, например 224.0.0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Адрес UDP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Порт:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Адрес:порт через запятую, например 127.0.0.1:2238</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Пересылать на:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>В WSJT-X: Settings, Reporting, UDP Server - тот же адрес и порт.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Не могу понять адрес UDP &quot;%1&quot; (нужно, например, 127.0.0.1 или 224.0.0.1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
