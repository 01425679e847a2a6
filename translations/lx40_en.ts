<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TForm1</name>
    <message>
        <source>Soros (RS232) port:</source>
        <translation>Serial (RS232) port:</translation>
    </message>
    <message>
        <source>Óra:</source>
        <translation>Hour:</translation>
    </message>
    <message>
        <source>Perc:</source>
        <translation>Minute:</translation>
    </message>
    <message>
        <source>Az időpont automatikus frissítése</source>
        <translation>Keep the time current automatically</translation>
    </message>
</context>
<context>
    <name>lx40::AnalyserDialog</name>
    <message>
        <source>A mérleg vonalának elemzése</source>
        <translation>Analyse the scale&apos;s line</translation>
    </message>
    <message>
        <source>A program a kiválasztott soros porton hallgatja a mérleg vonalát, és nem küld rá semmit. Végigpróbálja a sebességeket és a formátumokat, majd a kapott rekordokból javaslatot tesz az adatkapcsolat beállításaira. Legfeljebb %1 másodpercig tart.</source>
        <translation>The program listens to the scale&apos;s line on the chosen serial port and sends nothing to it. It tries the baud rates and the formats, then proposes the data link&apos;s settings from the records it receives. It takes %1 seconds at most.</translation>
    </message>
    <message>
        <source>Soros port:</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <source>Indítás</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Megszakítás</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Beállítás</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Jelenleg</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Javasolt</source>
        <translation>Proposed</translation>
    </message>
    <message>
        <source>A beolvasott rekordok:</source>
        <translation>The records read:</translation>
    </message>
    <message>
        <source>Beállítások kitöltése</source>
        <translation>Fill in the settings</translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nem található soros port.</source>
        <translation>No serial port was found.</translation>
    </message>
    <message>
        <source>%1 nincs ebben a gépben: a beállításfájl egy másik gépről való. Válassza ki a mérleg portját.</source>
        <translation>%1 is not on this PC: the settings file comes from another PC. Choose the scale&apos;s port.</translation>
    </message>
    <message>
        <source>Az elemzés elindult...</source>
        <translation>The analysis has started...</translation>
    </message>
    <message>
        <source>Vizsgált beállítás: %1, eltelt: %2 / %3 másodperc</source>
        <translation>Trying: %1, %2 of %3 seconds</translation>
    </message>
    <message>
        <source>A port nem nyitható meg, nincs javaslat.</source>
        <translation>The port could not be opened; no proposal.</translation>
    </message>
    <message>
        <source>Nincs javaslat: a vonalon egyik sebességen és formátumban sem érkezett adat. Ellenőrizze a kábelt, és hogy a mérleg folyamatosan küldi-e a tömeget.</source>
        <translation>No proposal: nothing arrived on the line at any baud rate and format. Check the cable, and that the scale sends its weight continuously.</translation>
    </message>
    <message>
        <source>Nincs javaslat: érkezett adat, de egyik beállításnál sem álltak össze belőle ismétlődő rekordok (zaj, vagy nem folyamatos adatküldés).</source>
        <translation>No proposal: data arrived, but at no setting did it form repeating records (noise, or the scale does not send continuously).</translation>
    </message>
    <message>
        <source>Nincs javaslat: a vonal az elemzés közben megváltozott, két különböző beállítás is jónak látszott egy ideig. Ismételje meg az elemzést, amikor a mérleg egyenletesen küld.</source>
        <translation>No proposal: the line changed during the analysis, two different settings each looked right for a while. Analyse again while the scale sends steadily.</translation>
    </message>
    <message>
        <source>Nincs javaslat: a port olvasása közben hiba történt.</source>
        <translation>No proposal: reading the port failed.</translation>
    </message>
    <message>
        <source>Az elemzés megszakítva, nincs javaslat.</source>
        <translation>The analysis was cancelled; no proposal.</translation>
    </message>
    <message>
        <source>Nincs javaslat: a rekordok hosszabbak, mint amit bármely mérleg küld (%1 bájt zárókarakter nélkül). Ellenőrizze, hogy a port a mérleg kimenetére csatlakozik-e.</source>
        <translation>No proposal: the records are longer than any indicator sends (%1 bytes without a terminator). Check that the port is connected to the scale's output.</translation>
    </message>
    <message>
        <source>Javaslat, bizonyosság: %1%</source>
        <translation>Proposal, certainty: %1%</translation>
    </message>
    <message>
        <source>igen</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nem</source>
        <translation>no</translation>
    </message>
    <message>
        <source>marad (nem volt hibaállapot)</source>
        <translation>unchanged (no error state seen)</translation>
    </message>
    <message>
        <source>Ezeket a formátumokat a vevő nem tudja megkülönböztetni: %1. Ezt állítsa be: %2.</source>
        <translation>A receiver cannot tell these formats apart: %1. Set this one: %2.</translation>
    </message>
    <message>
        <source>Nincs javaslat: az elemzés ideje alatt egyik beállítás sem bizonyult egyértelműen jobbnak a többinél. Ismételje meg az elemzést.</source>
        <translation>No proposal: within the analysis&apos; time no setting stood out clearly from the others. Analyse again.</translation>
    </message>
    <message>
        <source>Az elemzés leáll...</source>
        <translation>The analysis is stopping...</translation>
    </message>
    <message>
        <source>Kihagyás</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Most terhelje túl a mérleget, vagy kapcsolja hibára (kihagyható)</source>
        <translation>Now overload the scale or put it in error (may be skipped)</translation>
    </message>
    <message>
        <source>Egyik karakter sem bontja rekordokra a vonalat, amelyet a kijelző zárókarakternek vehetne.</source>
        <translation>No character the display could take as the terminating character splits the line into records.</translation>
    </message>
    <message>
        <source>A rekordokban nincs számjegy: a mérleg nem szövegként küldi a tömeget.</source>
        <translation>The records hold no digits: the scale does not send its weight as text.</translation>
    </message>
    <message>
        <source>A tömeg számjegyei fordított sorrendben érkeznek (a kitöltő nullák a végén állnak), ezt a kijelző nem tudja megfordítani.</source>
        <translation>The weight&apos;s digits come in reverse order (its padding zeros stand at its end), and the display cannot turn them round.</translation>
    </message>
    <message>
        <source>A tömegnek több számjegye van, mint ahány helye a kijelzőnek.</source>
        <translation>The weight has more digits than the display has places.</translation>
    </message>
    <message>
        <source>Egyik beállítással sem mutatja a kijelző a rekordok többségének tömegét (%1 / %2).</source>
        <translation>No settings make the display show the weight of most records (%1 of %2).</translation>
    </message>
    <message>
        <source>Nem illeszkedik: a vonalon %1 beállítással rekordok érkeztek, de egyik beállítással sem jeleníti meg a kijelző a tömeget.</source>
        <translation>Does not fit: records arrived on the line at %1, but no settings make the display show the weight.</translation>
    </message>
    <message>
        <source>A kijelző %1 hallott tömegrekordból %2 tömegét mutatja. %3 másodperc hallgatás alapján.</source>
        <translation>The display shows the weight of %2 of the %1 weight records heard. Based on %3 seconds of listening.</translation>
    </message>
</context>
<context>
    <name>lx40::ClockUploadHooks</name>
    <message>
        <source>A port megnyitása nem sikerült.</source>
        <translation>Opening the port failed.</translation>
    </message>
</context>
<context>
    <name>lx40::DialogProvider</name>
    <message>
        <source>LX4 beállítások ( *.lx4)|*.lx4</source>
        <translation>LX4 settings ( *.lx4)|*.lx4</translation>
    </message>
</context>
<context>
    <name>lx40::DisplayWindow</name>
    <message>
        <source>Tesztkép – beállítás, kijelzőteszt és óra még %1 s-ig fogadható</source>
        <translation>Test pattern – settings, LED test and clock are taken for %1 s more</translation>
    </message>
    <message>
        <source>Kijelzőteszt – minden LED világít</source>
        <translation>LED test – every LED is lit</translation>
    </message>
    <message>
        <source>Beállítások elmentve</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>Mért tömeg</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Hibajelzés (hibát jelző karakter a mérleg adatában)</source>
        <translation>Error shown (the error character is in the scale&apos;s data)</translation>
    </message>
    <message>
        <source>Óra</source>
        <translation>Clock</translation>
    </message>
    <message>
        <source>Sötét – nincs megjeleníthető érvényes adat</source>
        <translation>Dark – no valid data to show</translation>
    </message>
    <message>
        <source>LX40 kijelző</source>
        <translation>LX40 display</translation>
    </message>
    <message>
        <source>Újraindítás</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>a mérleg adata, pl. 001234</source>
        <translation>the scale&apos;s data, e.g. 001234</translation>
    </message>
    <message>
        <source>Küldés</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>COMn vagy eszköz útvonala</source>
        <translation>COMn or a device path</translation>
    </message>
    <message>
        <source>Megnyitás</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Mérleg adata:</source>
        <translation>Scale data:</translation>
    </message>
    <message>
        <source>Mérleg soros portja:</source>
        <translation>Scale&apos;s serial port:</translation>
    </message>
    <message>
        <source>A port nem nyitható meg: %1</source>
        <translation>The port cannot be opened: %1</translation>
    </message>
    <message>
        <source>-- újraindítás: 6 másodpercig fogad beállítást, kijelzőtesztet és órát</source>
        <translation>-- restart: settings, LED test and clock are taken for 6 seconds</translation>
    </message>
    <message>
        <source>üres csomag</source>
        <translation>empty packet</translation>
    </message>
    <message>
        <source>beállítások</source>
        <translation>settings</translation>
    </message>
    <message>
        <source>kijelzőteszt</source>
        <translation>LED test</translation>
    </message>
    <message>
        <source>óra %1:%2</source>
        <translation>clock %1:%2</translation>
    </message>
    <message>
        <source>HIBÁS csomag (%1)</source>
        <translation>MALFORMED packet (%1)</translation>
    </message>
    <message>
        <source>  ! a 6 másodperces ablakon kívül érkezett: a kijelző nem veszi figyelembe</source>
        <translation>  ! arrived outside the 6-second window: the display ignores it</translation>
    </message>
    <message>
        <source>mérleg: %1 -&gt; %2</source>
        <translation>scale: %1 -&gt; %2</translation>
    </message>
    <message>
        <source>nem érvényes: %1</source>
        <translation>not valid: %1</translation>
    </message>
    <message>
        <source>mérleg: nem érvényes adat: %1</source>
        <translation>scale: data not valid: %1</translation>
    </message>
    <message>
        <source>A mérleg portja nem nyitható meg: %1</source>
        <translation>The scale&apos;s port cannot be opened: %1</translation>
    </message>
    <message>
        <source>mérleg port: %1, %2 baud, %3%4%5</source>
        <translation>scale port: %1, %2 baud, %3%4%5</translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Port: %1  %2 baud   (a programoknak: LX40_PORTS=&apos;%3&apos;)</source>
        <translation>Port: %1  %2 baud   (for the tools: LX40_PORTS=&apos;%3&apos;)</translation>
    </message>
    <message>
        <source>  ! %1 baud sebességgel küldve; ez a kijelző %2 baudon figyel: olvashatatlan, a kijelző nem veszi figyelembe</source>
        <translation>  ! sent at %1 baud; this display listens at %2 baud: unreadable, the display ignores it</translation>
    </message>
    <message>
        <source>nem hozható létre pszeudoterminál: %1</source>
        <translation>no pseudo terminal can be made: %1</translation>
    </message>
</context>
<context>
    <name>lx40::ErrorBox</name>
    <message>
        <source>Hiba</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>lx40::LabelCaptions</name>
    <message>
        <source>A beállításokat és a kijelzőtesztet &lt;b&gt;CSAK a kijelző (újra)indítása utáni 6 másodpercben lehet feltölteni, amikor azon a tesztkijelzés látható.&lt;/b&gt; Sikeres kitöltés után az &quot;OK, SAVE&quot; felirat jelenik meg, majd normál üzemmódba lép. A kijelző tesztelésekor az összes LED bekapcsol 30 mpercre. A beállítások ekkor nem módosulnak.</source>
        <translation>The settings and the display test can be uploaded &lt;b&gt;ONLY in the 6 seconds after the display (re)starts, while it shows its test pattern.&lt;/b&gt; After a good upload the display shows &quot;OK, SAVE&quot; and returns to normal operation. The display test lights every LED for 30 seconds. It changes no setting.</translation>
    </message>
    <message>
        <source>Feltöltés</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>felhasználói kézikönyv</source>
        <translation>user guide</translation>
    </message>
    <message>
        <source>Feltöltésre (az óra beállítására) csak a&lt;b&gt; kijelző indulása utáni 6 másodpercben&lt;/b&gt; van lehetőség (amikor a tesztkijelzés látható rajt). Csatlakoztassa a kijelző adatkábelét a számítógép soros portjára, indítsa újra, és kattintson a &quot;%1&quot; gombra a teszt ideje alatt.&lt;br&gt;&lt;br&gt;Másik lehetőség, hogy mérlegre helyez pontosan 1200 kg-ot, és kikapcsolja azt (a mérleg kijelzőjét) Ekkor a kinti kijelző 12:00 időpontot állít be magának. (Ezt értelemszerűen 12:00 időpontban kell végrehajtani). További leírást, bekötési rajzokat talál a %2 oldalon.</source>
        <translation>The clock can be uploaded only&lt;b&gt; in the 6 seconds after the display starts&lt;/b&gt; (while it shows its test pattern). Connect the display&apos;s data cable to the serial port of the computer, restart the display, and click the &quot;%1&quot; button during the test.&lt;br&gt;&lt;br&gt;Another way: put exactly 1200 kg on the scale and switch it (the scale&apos;s indicator) off. The outdoor display then sets its clock to 12:00. (Naturally, do this at 12:00.) Further descriptions and wiring diagrams are on the %2 page.</translation>
    </message>
    <message>
        <source>Elérhető soros portok (&lt;a&gt;frissítés&lt;/a&gt;)</source>
        <translation>Available serial ports (&lt;a&gt;refresh&lt;/a&gt;)</translation>
    </message>
    <message>
        <source>Az &lt;a&gt;eszközkezelő indítása&lt;/a&gt;&lt;br&gt;A .lx4 &lt;a&gt;file társítása&lt;/a&gt; a programhoz</source>
        <translation>Start the &lt;a&gt;device manager&lt;/a&gt;&lt;br&gt;&lt;a&gt;Associate&lt;/a&gt; .lx4 files with the program</translation>
    </message>
</context>
<context>
    <name>lx40::NavigationTree</name>
    <message>
        <source>A kijelző beállításai</source>
        <translation>Display settings</translation>
    </message>
    <message>
        <source>Adatkapcsolat</source>
        <translation>Data link</translation>
    </message>
    <message>
        <source>Karakterek</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Karakterek levágása</source>
        <translation>Cutting characters</translation>
    </message>
    <message>
        <source>Kijelző betűtípus</source>
        <translation>Display font</translation>
    </message>
    <message>
        <source>Kijelző fényerő</source>
        <translation>Display brightness</translation>
    </message>
    <message>
        <source>Tizedespont helye</source>
        <translation>Decimal point</translation>
    </message>
    <message>
        <source>Automatikus kikapcsolás</source>
        <translation>Automatic switch-off</translation>
    </message>
    <message>
        <source>Hibakezelés</source>
        <translation>Error handling</translation>
    </message>
    <message>
        <source>Órakijelzés</source>
        <translation>Clock display</translation>
    </message>
    <message>
        <source>Feltöltés a kijelzőre</source>
        <translation>Upload to the display</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>lx40::Notices</name>
    <message>
        <source>Üzenet</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Menti a módosításokat?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>Mentés</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Elvetés</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Mégse</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>lx40::PortDetailsView</name>
    <message>
        <source>Soros portok</source>
        <translation>Serial ports</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Eszköz</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Megnyitható</source>
        <translation>Can be opened</translation>
    </message>
    <message>
        <source>Név</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Meghajtó</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>USB azonosító</source>
        <translation>USB ID</translation>
    </message>
    <message>
        <source>by-id hivatkozás</source>
        <translation>by-id link</translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Frissítés</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>igen</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nem</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Nem található soros port.</source>
        <translation>No serial port was found.</translation>
    </message>
    <message>
        <source>A pirossal jelölt portokat ez a felhasználó nem nyithatja meg; a &quot;Megnyitható&quot; oszlop írja, miért, és mi segít.</source>
        <translation>This user cannot open the ports marked in red; the &quot;Can be opened&quot; column says why and what helps.</translation>
    </message>
</context>
<context>
    <name>lx40::QtUploadHooks</name>
    <message>
        <source>A soros port nem nyitaható meg !</source>
        <translation>The serial port cannot be opened!</translation>
    </message>
</context>
<context>
    <name>lx40::SendStatus</name>
    <message>
        <source>%1 - Kijelzőteszt elküldve: %2, %3 baud, %4 bájt</source>
        <translation>%1 - Display test sent: %2, %3 baud, %4 bytes</translation>
    </message>
    <message>
        <source>%1 - Időpont elküldve: %2, %3 baud, %4 bájt</source>
        <translation>%1 - Time sent: %2, %3 baud, %4 bytes</translation>
    </message>
    <message>
        <source>%1 - Beállítások elküldve: %2, %3 baud, %4 bájt</source>
        <translation>%1 - Settings sent: %2, %3 baud, %4 bytes</translation>
    </message>
    <message>
        <source>%1 - A kijelzőteszt küldése sikertelen: %2</source>
        <translation>%1 - Sending the display test failed: %2</translation>
    </message>
    <message>
        <source>%1 - Az időpont küldése sikertelen: %2</source>
        <translation>%1 - Sending the time failed: %2</translation>
    </message>
    <message>
        <source>%1 - A beállítások küldése sikertelen: %2</source>
        <translation>%1 - Sending the settings failed: %2</translation>
    </message>
    <message>
        <source>nincs kiválasztott soros port</source>
        <translation>no serial port selected</translation>
    </message>
    <message>
        <source>%1 nem nyitható meg</source>
        <translation>%1 cannot be opened</translation>
    </message>
    <message>
        <source>%1, %2 baud: írási hiba, a kijelző nem biztos, hogy megkapta</source>
        <translation>%1, %2 baud: write error, the display may not have received it</translation>
    </message>
    <message>
        <source>a beállítások nem küldhetők el így</source>
        <translation>the settings cannot be sent as they are</translation>
    </message>
    <message>
        <source>%1 nincs ebben a gépben</source>
        <translation>%1 is not on this PC</translation>
    </message>
</context>
<context>
    <name>lx40::SettingsPages</name>
    <message>
        <source>Mérleg elnevezése:</source>
        <translation>Name of the scale:</translation>
    </message>
    <message>
        <source>Leírás:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Alapértelmezett beállítások betöltése</source>
        <translation>Load the default settings</translation>
    </message>
    <message>
        <source>Megnyitás</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Mentés</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Formátum:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>A kijelző és a mérleg közötti kommunikáció tulajdonságainak beállítása. A mérleg kijelzőjében beállítottaknak megfelelően kell beállítani.</source>
        <translation>The settings of the line between the display and the scale. Set them as they are set in the scale&apos;s indicator.</translation>
    </message>
    <message>
        <source>Rádiós adatkapcsolat esetén csak 9600, 8N1 lehet!</source>
        <translation>With a radio link only 9600, 8N1 is possible!</translation>
    </message>
    <message>
        <source>Zárókarakter: </source>
        <translation>Terminating character: </translation>
    </message>
    <message>
        <source>Kötelező karakter:</source>
        <translation>Mandatory character:</translation>
    </message>
    <message>
        <source>A mérleg által küldött adat záró karaktere, illetve akkor tekinthető érvényesnek a kapott adat, ha tartalmazza az itt beállított karaktert. Általában megeggyezik a záró karakterrel.</source>
        <translation>The character that ends the records the scale sends; a received record counts as valid only when it holds the character set here. Usually the same as the terminating character.</translation>
    </message>
    <message>
        <source>Levágás (elejéről):</source>
        <translation>Cut (from the front):</translation>
    </message>
    <message>
        <source>Levágás (hátulról):</source>
        <translation>Cut (from the back):</translation>
    </message>
    <message>
        <source>0 maszkolás levágása (pl. 000123 -&gt; 123)</source>
        <translation>Suppress leading zeros (e.g. 000123 -&gt; 123)</translation>
    </message>
    <message>
        <source>A mérleg által küldött adat elejéről vagy végéről levágandó karakterek száma.</source>
        <translation>The number of characters to cut from the front or the back of the records the scale sends.</translation>
    </message>
    <message>
        <source>Betűtípus:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>A kijelzőn megjelenített betűtípus.</source>
        <translation>The font the display shows.</translation>
    </message>
    <message>
        <source>Fényerő: </source>
        <translation>Brightness: </translation>
    </message>
    <message>
        <source>A kijelző fényerejének automatikus, vagy kézi beállítása.</source>
        <translation>Automatic or manual brightness of the display.</translation>
    </message>
    <message>
        <source>Tizedespont helye: </source>
        <translation>Decimal point: </translation>
    </message>
    <message>
        <source>A kijelzőn megjelenítendő tizedespont helye.</source>
        <translation>Where the display shows the decimal point.</translation>
    </message>
    <message>
        <source>Automatikus kikapcsolás, ha nincs bejövő érvényes adat (5 másodperc)</source>
        <translation>Switch off automatically when no valid data comes in (5 seconds)</translation>
    </message>
    <message>
        <source>A kijelző elsötétül ha nincs érvényes bejövő adat, vagy az utolsó érvényeset megjelenítve hagyja. Érvényes adat érkezésekor (pl a mérleg bekapcsolásakor) automatikusan folytatja a megjelenítést.</source>
        <translation>The display goes dark when no valid data comes in, or keeps showing the last valid value. When valid data comes (e.g. when the scale is switched on) it goes on showing automatically.</translation>
    </message>
    <message>
        <source>Hibát jelző karakter:</source>
        <translation>Error character:</translation>
    </message>
    <message>
        <source>Megjelenítendő szöveg:</source>
        <translation>Text to show:</translation>
    </message>
    <message>
        <source>Amennyiben az itt megadott karakter szerepel a kapott adatban, megjeleníti a szöveget.</source>
        <translation>When the character given here is in the received data, the display shows the text.</translation>
    </message>
    <message>
        <source>Óra (pontos idő) megjelenítése a kijelzőn</source>
        <translation>Showing the clock (time of day) on the display</translation>
    </message>
    <message>
        <source>Az &quot;Automatikus kikapcsolás&quot; funkció felülbírálja az itt beállítottakat. A pontos időt egy másik programban lehet beállítani !</source>
        <translation>The &quot;Automatic switch-off&quot; function overrides what is set here. The time itself is set with another program!</translation>
    </message>
    <message>
        <source>Soros port:</source>
        <translation>Serial port:</translation>
    </message>
    <message>
        <source> Kijelző verzió </source>
        <translation> Display version </translation>
    </message>
    <message>
        <source>Kijelzőteszt</source>
        <translation>Display test</translation>
    </message>
    <message>
        <source>Feltöltés [F9] !</source>
        <translation>Upload [F9]!</translation>
    </message>
    <message>
        <source>Programverzió:</source>
        <translation>Program version:</translation>
    </message>
    <message>
        <source>Terméktámogatás:</source>
        <translation>Product support:</translation>
    </message>
    <message>
        <source>A mérleg vonalának elemzése...</source>
        <translation>Analyse the scale&apos;s line...</translation>
    </message>
    <message>
        <source>%1 (nincs ebben a gépben)</source>
        <translation>%1 (not on this PC)</translation>
    </message>
</context>
<context>
    <name>lx40::SystemReasons</name>
    <message>
        <source>nincs ilyen fájl vagy könyvtár</source>
        <translation>no such file or directory</translation>
    </message>
    <message>
        <source>hozzáférés megtagadva</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>a művelet nem engedélyezett</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>az eszköz foglalt</source>
        <translation>device or resource busy</translation>
    </message>
    <message>
        <source>ki- vagy bemeneti hiba</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>nincs ilyen eszköz vagy cím</source>
        <translation>no such device or address</translation>
    </message>
    <message>
        <source>nincs ilyen eszköz</source>
        <translation>no such device</translation>
    </message>
    <message>
        <source>nem soros port</source>
        <translation>not a serial port</translation>
    </message>
    <message>
        <source>nincs több hely az eszközön</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>csak olvasható fájlrendszer</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>ez egy könyvtár</source>
        <translation>is a directory</translation>
    </message>
    <message>
        <source>az útvonal egy része nem könyvtár</source>
        <translation>a part of the path is not a directory</translation>
    </message>
    <message>
        <source>a fájl már létezik</source>
        <translation>the file exists</translation>
    </message>
    <message>
        <source>elfogyott a lemezkvóta</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>túl hosszú fájlnév</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>túl sok szimbolikus hivatkozás</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>túl nagy fájl</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>az erőforrás átmenetileg nem érhető el</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>érvénytelen paraméter</source>
        <translation>invalid argument</translation>
    </message>
    <message>
        <source>%1 (a fájl nem változott)</source>
        <translation>%1 (the file was left unchanged)</translation>
    </message>
    <message>
        <source>%1 nem nyitható meg: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 nem olvasható: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 nem írható: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1 nem cserélhető le: %2</source>
        <translation>cannot replace %1: %2</translation>
    </message>
    <message>
        <source>%1 nem menthető: %2</source>
        <translation>cannot save %1: %2</translation>
    </message>
    <message>
        <source>a fájl nagyobb, mint %1</source>
        <translation>the file is larger than %1</translation>
    </message>
    <message>
        <source>nem közönséges fájl</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>nincs megadva fájlnév</source>
        <translation>no file name given</translation>
    </message>
    <message>
        <source>nincs %1 eszközfájl</source>
        <translation>no device node %1</translation>
    </message>
    <message>
        <source>nincs jogosultság: a port a(z) %1 csoporté (sudo usermod -aG %1 $USER, majd újra bejelentkezés)</source>
        <translation>no permission: the port belongs to group %1 (sudo usermod -aG %1 $USER, then log in again)</translation>
    </message>
    <message>
        <source>nincs jogosultság: %1</source>
        <translation>no permission: %1</translation>
    </message>
    <message>
        <source>használja: %1 (PID %2), amely az új soros átalakítókat vizsgálja (várjon egy kicsit, vagy távolítsa el)</source>
        <translation>in use by %1 (PID %2), which probes new serial adapters (wait a moment, or remove it)</translation>
    </message>
    <message>
        <source>használja: %1 (PID %2)</source>
        <translation>in use by %1 (PID %2)</translation>
    </message>
    <message>
        <source>a ModemManager a megjelenése után néhány másodpercig vizsgálhatja ezt a portot</source>
        <translation>ModemManager may probe this port for a few seconds after it appears</translation>
    </message>
    <message>
        <source>álnév innen: %1</source>
        <translation>alias from %1</translation>
    </message>
    <message>
        <source>a(z) &quot;%1&quot; (%2) karakter nem tárolható az 1250-es kódlapon</source>
        <translation>the character &quot;%1&quot; (%2) cannot be stored in code page 1250</translation>
    </message>
    <message>
        <source>Nincs kiválasztott soros port.</source>
        <translation>No serial port is selected.</translation>
    </message>
    <message>
        <source>%1: az eszköz nem létezik (a port nincs a gépben, vagy az átalakító nincs csatlakoztatva).</source>
        <translation>%1: the device does not exist (the port is not in this computer, or the adapter is not plugged in).</translation>
    </message>
    <message>
        <source>%1: ezen a porton fut a rendszer konzolja, ezért a program nem nyitja meg.</source>
        <translation>%1: this port carries the system console, so the program does not open it.</translation>
    </message>
    <message>
        <source>[rendszerkonzol]</source>
        <translation>[system console]</translation>
    </message>
    <message>
        <source>%1: a portot egy másik program használja: %2 (PID %3).</source>
        <translation>%1: another program holds the port: %2 (PID %3).</translation>
    </message>
    <message>
        <source>%1: a portot egy másik program használja.</source>
        <translation>%1: another program holds the port.</translation>
    </message>
    <message>
        <source>a fájl %1 kódolású (ezzel a bájtsorrend-jellel kezdődik), nem 1250-es kódlapú; mentse 1250-es kódlappal (Windows-1250)</source>
        <translation>the file is written in %1 (it begins with that byte-order mark), not in code page 1250; save it in code page 1250 (Windows-1250)</translation>
    </message>
    <message>
        <source>Nincs kiválasztott elem ebben a beállításban: &quot;%1&quot; (%2). A kijelző ilyen csomagot nem fogad el: válasszon egy elemet a listából.</source>
        <translation>No item is selected in this setting: &quot;%1&quot; (%2). The display takes no such packet: choose an item of the list.</translation>
    </message>
    <message>
        <source>Ennek a beállításnak az értéke (%3) nincs a lista elemei (0..%4) között: &quot;%1&quot; (%2). A kijelző ilyen csomagot nem fogad el: válasszon egy elemet a listából.</source>
        <translation>The value of this setting (%3) is no item of its list (0..%4): &quot;%1&quot; (%2). The display takes no such packet: choose an item of the list.</translation>
    </message>
    <message>
        <source>%1: a port zárolófájlja (%2) nem olvasható, így nem tudni, melyik program használja. Ha egyik sem, törölje a fájlt.</source>
        <translation>%1: the port&apos;s lock file (%2) cannot be read, so it is not known which program uses the port. If none does, delete the file.</translation>
    </message>
    <message>
        <source>%1: a port zárolófájlja (%2) nem ismert formában áll, így nem tudni, melyik program használja. Ha egyik sem, törölje a fájlt.</source>
        <translation>%1: the port&apos;s lock file (%2) is in no known form, so it is not known which program uses the port. If none does, delete the file.</translation>
    </message>
    <message>
        <source>%1: ki- vagy bemeneti hiba (az átalakító hibás, vagy kihúzták).</source>
        <translation>%1: input/output error (the adapter is faulty or was unplugged).</translation>
    </message>
    <message>
        <source>%1: ez nem soros port.</source>
        <translation>%1: this is not a serial port.</translation>
    </message>
    <message>
        <source>%1: %2 (hibakód %3)</source>
        <translation>%1: %2 (error code %3)</translation>
    </message>
    <message>
        <source>%1 nem hozható létre: %2</source>
        <translation>cannot create %1: %2</translation>
    </message>
    <message>
        <source>%1 nem zárolható: %2</source>
        <translation>cannot lock %1: %2</translation>
    </message>
    <message>
        <source>a(z) %1 tulajdonosa %2:%3, módja %4, így nincs olyan csoport, amelyhez egy felhasználónak érdemes csatlakoznia és olvashatja-írhatja a portot. A rendszergazda egy udev-szabállyal a(z) %5 csoportnak adhatja (/etc/udev/rules.d/99-serial.rules: %6), majd a felhasználó csatlakozik a(z) %5 csoporthoz.</source>
        <translation>%1 belongs to %2:%3 with mode %4, so no group a user should join may read and write it. An administrator can give it to the %5 group with a udev rule (/etc/udev/rules.d/99-serial.rules: %6), then the user joins the %5 group.</translation>
    </message>
    <message>
        <source>%1: nincs jogosultság a port megnyitásához. A port a(z) &quot;%2&quot; csoporté, amely olvashatja és írhatja: csatlakozzon hozzá (sudo usermod -aG %2 $USER, majd újra bejelentkezés).</source>
        <translation>%1: no permission to open the port. The port belongs to the &quot;%2&quot; group, which may read and write it: join it (sudo usermod -aG %2 $USER, then log in again).</translation>
    </message>
    <message>
        <source>%1: nincs jogosultság a port megnyitásához: %2</source>
        <translation>%1: no permission to open the port: %2</translation>
    </message>
    <message>
        <source>%1: nincs jogosultság a port megnyitásához.</source>
        <translation>%1: no permission to open the port.</translation>
    </message>
    <message>
        <source>ezen a rendszeren nem érhető el</source>
        <translation>not available on this system</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 bájt</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>a fájl nagyobb lenne, mint %1</source>
        <translation>the file would be larger than %1</translation>
    </message>
    <message>
        <source>a fájl több mint %1 sorból állna</source>
        <translation>the file would have more than %1 lines</translation>
    </message>
    <message>
        <source>a fájl több mint %1 sorból áll</source>
        <translation>the file has more than %1 lines</translation>
    </message>
    <message>
        <source>a fájlban több mint %1 szakasz lenne</source>
        <translation>the file would have more than %1 sections</translation>
    </message>
    <message>
        <source>a fájlban több mint %1 szakasz van</source>
        <translation>the file has more than %1 sections</translation>
    </message>
    <message>
        <source>a fájl nem írható át biztonságosan a helyén: nem vezethető napló (%1; %2)</source>
        <translation>the file cannot be rewritten safely in place: no journal can be kept (%1; %2)</translation>
    </message>
    <message>
        <source>a fájl nem írható át biztonságosan a helyén: nem vezethető napló (a fájlrendszer nem tárol %1 méretű attribútumot a fájllal, bár a lemez nem telt meg; a mappájában nem hozható létre naplófájl: %2)</source>
        <translation>the file cannot be rewritten safely in place: no journal can be kept (the file system keeps no attribute of %1 with the file, though the disk is not full; no journal file can be made in its folder: %2)</translation>
    </message>
    <message>
        <source>érvénytelen szakasznév: &quot;%1&quot;</source>
        <translation>invalid section name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>érvénytelen kulcsnév: &quot;%1&quot;</source>
        <translation>invalid key name &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 nem tárolható: sortörést tartalmaz</source>
        <translation>cannot store %1: it holds a line break</translation>
    </message>
    <message>
        <source>%1 nem tárolható: %2</source>
        <translation>cannot store %1: %2</translation>
    </message>
    <message>
        <source>ismeretlen kulcs: &quot;%1&quot;</source>
        <translation>unknown key &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nem értéke a(z) %2 kulcsnak (megengedett: 0-tól %3-ig)</source>
        <translation>&quot;%1&quot; is not a value of %2 (allowed: 0 to %3)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nem értéke a(z) %2 kulcsnak (megengedett: 0 vagy 1)</source>
        <translation>&quot;%1&quot; is not a value of %2 (allowed: 0 or 1)</translation>
    </message>
    <message>
        <source>a(z) %1 mappa nem hozható létre</source>
        <translation>the folder %1 cannot be created</translation>
    </message>
    <message>
        <source>%1: ez nem portnév (COM1..COM256 vagy egy eszköz útvonala).</source>
        <translation>%1: this is not a port name (COM1..COM256 or a device path).</translation>
    </message>
    <message>
        <source>%1: ez nem eszköz útvonala (vezérlőkaraktert tartalmaz).</source>
        <translation>%1: this is not a device path (it holds a control character).</translation>
    </message>
    <message>
        <source>%1: a port álneve hibás, ezért a program nem nyitotta meg: %2</source>
        <translation>%1: the port&apos;s alias is malformed, so it was not opened: %2</translation>
    </message>
    <message>
        <source>%1: ennek a portszámnak nincs eszköze (adjon meg álnevet: COM%2=/dev/... az LX40_PORTS változóban).</source>
        <translation>%1: this port number has no device (set an alias COM%2=/dev/... in LX40_PORTS).</translation>
    </message>
    <message>
        <source>érvénytelen UTF-8 a(z) %1. bájtnál</source>
        <translation>invalid UTF-8 at byte %1</translation>
    </message>
    <message>
        <source>nem COMn=/útvonal alakú</source>
        <translation>not COMn=/path</translation>
    </message>
    <message>
        <source>nem COM1..COM256 portnév</source>
        <translation>not a port name COM1..COM256</translation>
    </message>
    <message>
        <source>nem abszolút eszközútvonal</source>
        <translation>not an absolute device path</translation>
    </message>
    <message>
        <source>%1. mező (%2): %3</source>
        <translation>field %1 (%2) %3</translation>
    </message>
    <message>
        <source>bájtok csomagon kívül</source>
        <translation>bytes outside a packet</translation>
    </message>
    <message>
        <source>hosszabb bármely csomagnál</source>
        <translation>longer than any packet</translation>
    </message>
    <message>
        <source>befejezetlen csomag (nincs záró &apos;&gt;&apos;)</source>
        <translation>unfinished packet (no closing &apos;&gt;&apos;)</translation>
    </message>
    <message>
        <source>a &apos;&lt;&apos; után sem &apos;,&apos;, sem &apos;&gt;&apos; nem áll</source>
        <translation>&apos;&lt;&apos; is followed neither by &apos;,&apos; nor by &apos;&gt;&apos;</translation>
    </message>
    <message>
        <source>az utolsó mező után nem áll &apos;,&apos;</source>
        <translation>the last field is not followed by &apos;,&apos;</translation>
    </message>
    <message>
        <source>mezők nélküli csomag</source>
        <translation>a packet without fields</translation>
    </message>
    <message>
        <source>beállításcsomag %1 mezővel, %2 a várt</source>
        <translation>settings packet with %1 fields, %2 expected</translation>
    </message>
    <message>
        <source>óracsomag %1 mezővel, 3 a várt (H, óra, perc)</source>
        <translation>clock packet with %1 fields, 3 expected (H, hour, minute)</translation>
    </message>
    <message>
        <source>az óra (&quot;%1&quot;) nem 0..23 vezető nulla nélkül</source>
        <translation>hour &quot;%1&quot; is not 0..23 without a leading zero</translation>
    </message>
    <message>
        <source>a perc (&quot;%1&quot;) nem 00..59</source>
        <translation>minute &quot;%1&quot; is not 00..59</translation>
    </message>
    <message>
        <source>a következő csomag félbevágta</source>
        <translation>cut short by the next packet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nem szerepel a baudértékek listájában</source>
        <translation>&quot;%1&quot; is not a baud rate of the list</translation>
    </message>
    <message>
        <source>&quot;%1&quot; nem szám</source>
        <translation>&quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>%1 kívül esik a 0..%2 tartományon</source>
        <translation>%1 is outside 0..%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; hosszabb %2 karakternél</source>
        <translation>&quot;%1&quot; is longer than %2 characters</translation>
    </message>
    <message>
        <source>vezérlőkaraktert tartalmaz</source>
        <translation>holds a control character</translation>
    </message>
    <message>
        <source>&quot;%1&quot; sem 0, sem 1</source>
        <translation>&quot;%1&quot; is neither 0 nor 1</translation>
    </message>
    <message>
        <source>nem a lezáró karakter zárja</source>
        <translation>not ended by the terminating character</translation>
    </message>
    <message>
        <source>nincs benne a kötelező karakter</source>
        <translation>no mandatory character in the record</translation>
    </message>
    <message>
        <source>elölről %1, hátulról %2 karakter levágása után semmi sem marad</source>
        <translation>nothing is left after cutting %1 characters from the front and %2 from the back</translation>
    </message>
    <message>
        <source>a levágás után csak szóköz marad</source>
        <translation>only blanks are left after cutting</translation>
    </message>
    <message>
        <source>%1 karakter (&quot;%2&quot;) nem fér el %3 helyen</source>
        <translation>%1 characters (&quot;%2&quot;) do not fit in %3 places</translation>
    </message>
    <message>
        <source>%1 bájton belül nincs lezáró karakter</source>
        <translation>no terminating character in %1 bytes</translation>
    </message>
    <message>
        <source>%1: nincs ilyen fájl</source>
        <translation>%1: no such file</translation>
    </message>
    <message>
        <source>%1: nem szövegfájl, így beállításfájl sem lehet</source>
        <translation>%1: not a text file, so no settings file</translation>
    </message>
    <message>
        <source>%1: nincs benne [LX4] szakasz, így beállításokat sem tartalmaz</source>
        <translation>%1: it has no [LX4] section, so it holds no settings</translation>
    </message>
    <message>
        <source>A &quot;,&quot; karakter nem használható a beállítások között.</source>
        <translation>The &quot;,&quot; character cannot be used in the settings.</translation>
    </message>
    <message>
        <source>A megjelenítendő szöveg nem tartalmazhat vesszőt, &quot;&lt;&quot; és &quot;&gt;&quot; jelet, sem vezérlőkaraktert.</source>
        <translation>The text to show may not hold a comma, &quot;&lt;&quot; or &quot;&gt;&quot;, or a control character.</translation>
    </message>
    <message>
        <source>A megjelenítendő szöveg legfeljebb %1 karakter lehet.</source>
        <translation>The text to show may have at most %1 characters.</translation>
    </message>
    <message>
        <source>A megjelenítendő szöveg olyan karaktert tartalmaz, amely nem küldhető a kijelzőre.</source>
        <translation>The text to show holds a character that cannot be sent to the display.</translation>
    </message>
</context>
<context>
    <name>lx40::TitleBar</name>
    <message>
        <source>Kis méret</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Teljes méret</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Bezárás</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>lx40::Tlxform</name>
    <message>
        <source>LX40LED beállítások</source>
        <translation>LX40LED settings</translation>
    </message>
    <message>
        <source>Feltöltés !</source>
        <translation>Upload!</translation>
    </message>
    <message>
        <source>A file nem olvasható be !</source>
        <translation>The file cannot be read!</translation>
    </message>
    <message>
        <source>A fájl nem írható: %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>A beállítások mentése nem sikerült !</source>
        <translation>Saving the settings failed!</translation>
    </message>
    <message>
        <source>A mezők nem változtak.</source>
        <translation>The fields were not changed.</translation>
    </message>
    <message>
        <source>%1 nincs ebben a gépben: a beállításfájl egy másik gépről való. Válassza ki a kijelző portját a &quot;Soros port&quot; listában.</source>
        <translation>%1 is not on this PC: the settings file comes from another PC. Choose the display's port in the &quot;Serial port&quot; list.</translation>
    </message>
</context>
<context>
    <name>lx40::ValueListTexts</name>
    <message>
        <source>0 (nincs levágás)</source>
        <translation>0 (no cutting)</translation>
    </message>
    <message>
        <source>Széles (5 karakter)</source>
        <translation>Wide (5 characters)</translation>
    </message>
    <message>
        <source>Vékony (5 karakter)</source>
        <translation>Thin (5 characters)</translation>
    </message>
    <message>
        <source>Keskeny (6 karakter)</source>
        <translation>Narrow (6 characters)</translation>
    </message>
    <message>
        <source>Automatikus (sötét)</source>
        <translation>Automatic (dark)</translation>
    </message>
    <message>
        <source>Automatikus (közepes)</source>
        <translation>Automatic (medium)</translation>
    </message>
    <message>
        <source>Automatikus (világos)</source>
        <translation>Automatic (bright)</translation>
    </message>
    <message>
        <source>0 - Nincs</source>
        <translation>0 - None</translation>
    </message>
    <message>
        <source>Ne jelenítse meg az órát</source>
        <translation>Do not show the time</translation>
    </message>
    <message>
        <source>Megjelenítés, ha a mért tömeg 0</source>
        <translation>Show it while the weight is 0</translation>
    </message>
    <message>
        <source>Megjelenítés, ha a mérleg ki van kapcsolva</source>
        <translation>Show it while the scale is switched off</translation>
    </message>
    <message>
        <source>Megjelenítés 0 tömegnél, és kikapcsolt állapotban is</source>
        <translation>Show it at weight 0 and while switched off</translation>
    </message>
    <message>
        <source>1. régi verzió (~2020-2024)</source>
        <translation>1. old version (~2020-2024)</translation>
    </message>
    <message>
        <source>2. új verzió (~2024-) és az összes rádiós</source>
        <translation>2. new version (~2024-) and every radio-linked one</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Formátum</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Zárókarakter</source>
        <translation>Terminating character</translation>
    </message>
    <message>
        <source>Kötelező karakter</source>
        <translation>Mandatory character</translation>
    </message>
    <message>
        <source>Fényerő</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Levágás (elejéről)</source>
        <translation>Cut (from the front)</translation>
    </message>
    <message>
        <source>Levágás (hátulról)</source>
        <translation>Cut (from the back)</translation>
    </message>
    <message>
        <source>Tizedespont helye</source>
        <translation>Decimal point</translation>
    </message>
    <message>
        <source>Betűtípus</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Hibát jelző karakter</source>
        <translation>Error character</translation>
    </message>
    <message>
        <source>Órakijelzés</source>
        <translation>Clock display</translation>
    </message>
    <message>
        <source>Megjelenítendő szöveg</source>
        <translation>Text to show</translation>
    </message>
    <message>
        <source>Automatikus kikapcsolás</source>
        <translation>Automatic switch-off</translation>
    </message>
    <message>
        <source>0 maszkolás levágása</source>
        <translation>Suppress leading zeros</translation>
    </message>
    <message>
        <source>igen</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nem</source>
        <translation>no</translation>
    </message>
</context>
<context>
    <name>lx40::WindowsFileAssociation</name>
    <message>
        <source>LX40 beállításfájl</source>
        <translation>LX40 settings file</translation>
    </message>
</context>
<context>
    <name>lx40::UserGuide</name>
    <message>
        <source>A felhasználói kézikönyv nem található. Keresett helyek:
%1</source>
        <translation>The user guide was not found. Places looked in:
%1</translation>
    </message>
    <message>
        <source>A felhasználói kézikönyvet nem sikerült megnyitni: a gép nem adott hozzá böngészőt. A kézikönyv helye:
%1
Nyissa meg egy böngészővel: másolja a helyét a böngésző címsorába, vagy húzza a fájlt a böngésző ablakába.</source>
        <translation>The user guide could not be opened: this PC offered no browser for it. The guide is here:
%1
Open it in a browser: copy its place into the browser's address bar, or drag the file into the browser's window.</translation>
    </message>
</context>
</TS>
