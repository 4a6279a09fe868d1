// Calls RosterLib.Directory as a JScript client does, every argument by value, and writes what came back
// to OUTPUT, a line for each answer:
//   directory_test.js OUTPUT choose                  the entry accepted, "name|number", or "null" after Cancel
//   directory_test.js OUTPUT list                    every entry, walked with new Enumerator(...)
//   directory_test.js OUTPUT count                   the number of entries
//   directory_test.js OUTPUT item INDEX              the entry numbered INDEX
//   directory_test.js OUTPUT find NAME               the first entry named NAME, or "null"
//   directory_test.js OUTPUT add NAME NUMBER         "added" once Add has returned
//   directory_test.js OUTPUT add-then-choose NAME NUMBER   the two above, one after the other
// A failure ends the answers with "error 0xNUMBER|SOURCE|DESCRIPTION". Ends with 0 once OUTPUT is written:
// the script host reports no error of its own.
var args = WScript.Arguments;
var lines = [];

function entryText(entry) {
  return entry === null ? "null" : entry.Name + "|" + entry.Number;
}

function hex(number) {
  return "0x" + ("00000000" + (number >>> 0).toString(16).toUpperCase()).slice(-8);
}

function answer(directory, mode) {
  switch (mode) {
    case "choose":
      lines.push(entryText(directory.Choose()));
      break;
    case "list":
      for (var walk = new Enumerator(directory); !walk.atEnd(); walk.moveNext()) lines.push(entryText(walk.item()));
      break;
    case "count":
      lines.push(String(directory.Count));
      break;
    case "item":
      lines.push(entryText(directory.Item(Number(args(2)))));
      break;
    case "find":
      lines.push(entryText(directory.Find(args(2))));
      break;
    case "add":
      directory.Add(args(2), args(3));
      lines.push("added");
      break;
    case "add-then-choose":
      answer(directory, "add");
      answer(directory, "choose");
      break;
    default:
      lines.push("unknown mode " + mode);
  }
}

try {
  answer(new ActiveXObject("RosterLib.Directory"), args(1));
} catch (failure) {
  lines.push("error " + hex(failure.number) + "|" + (failure.source || "") + "|" + failure.description);
}
var output = new ActiveXObject("Scripting.FileSystemObject").CreateTextFile(args(0), true, true);
output.Write(lines.join("\n"));
output.Close();
WScript.Quit(0);
