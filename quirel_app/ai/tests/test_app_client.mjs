// End to end: the SDK's stdio client starts `folvane --mcp` against `folvane --ai-test-app` on a
// copy of the newsletter, reads and changes it, allows and denies in the app's dialog, gives up
// waiting on one, exports a PDF and reads the saved document again in a second run.
// Usage: node test_app_client.mjs FOLVANE [THIRD_PARTY_DIR]
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import assert from "node:assert/strict";

const folvane = process.argv[2];
const thirdParty = path.resolve(process.argv[3] ?? process.cwd());
const require = createRequire(path.join(thirdParty, "package.json"));
const load = async (name) => import(pathToFileURL(require.resolve(name)).href);
const { Client } = await load("@modelcontextprotocol/sdk/client/index.js");
const { StdioClientTransport } = await load("@modelcontextprotocol/sdk/client/stdio.js");

const home = mkdtempSync(path.join(tmpdir(), "folvane-app-"));
const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, "data") };
const document = path.join(home, "Newsletter.qrld");
const exported = path.join(home, "Newsletter.pdf");

// The test app, with its output lines waited for one pattern at a time.
function startApp() {
    const app = spawn(folvane, ["--ai-test-app", document], { env, stdio: ["pipe", "pipe", "inherit"] });
    const lines = [];
    const waiters = [];
    let buffered = "";
    app.stdout.on("data", (chunk) => {
        buffered += chunk;
        let end;
        while ((end = buffered.indexOf("\n")) >= 0) {
            lines.push(buffered.slice(0, end));
            buffered = buffered.slice(end + 1);
            for (const waiter of [...waiters]) waiter();
        }
    });
    const expect = (pattern, timeout = 60000) =>
        new Promise((resolve, reject) => {
            const look = () => {
                const at = lines.findIndex((line) => pattern.test(line));
                if (at < 0) return false;
                const [line] = lines.splice(0, at + 1).slice(-1);
                waiters.splice(waiters.indexOf(look), 1);
                clearTimeout(timer);
                resolve(line);
                return true;
            };
            const timer = setTimeout(() => reject(new Error(`no line matching ${pattern}: ${lines}`)), timeout);
            waiters.push(look);
            look();
        });
    const send = (line) => app.stdin.write(line + "\n");
    const stop = () =>
        new Promise((resolve) => {
            app.once("exit", resolve);
            app.stdin.end();
        });
    return { app, expect, send, stop };
}

async function connect() {
    const transport = new StdioClientTransport({ command: folvane, args: ["--mcp"], env, stderr: "inherit" });
    const client = new Client({ name: "test-app-client", version: "1.0.0" }, { capabilities: {} });
    await client.connect(transport);
    return client;
}

const dataOf = (result) => JSON.parse(result.content[1].text);
const call = (client, name, args) =>
    client.callTool({ name, arguments: args }, undefined, { timeout: 120000 });

async function threadedStory(client) {
    const { stories } = dataOf(await call(client, "list_stories", {}));
    return stories.find((story) => story.frames.length > 1) ?? stories[0];
}

let failed = false;
try {
    const placed = "Placed by the assistant";
    {
        const run = startApp();
        await run.expect(/^ready$/);
        const client = await connect();

        const pages = await call(client, "list_pages", {});
        assert.notEqual(pages.isError, true, JSON.stringify(pages));
        assert.equal(dataOf(pages).pages.length, 4);
        const story = await threadedStory(client);
        const read = await call(client, "get_story_text", { story: story.id });
        assert.ok(dataOf(read).text.length > 0);

        const placing = call(client, "place_text", { frame: story.frames[0], text: placed });
        const dialog = await run.expect(/^dialog /);
        assert.match(dialog, /ai-allow-once/);
        run.send("click ai-allow-once");
        const answer = await placing;
        assert.notEqual(answer.isError, true, JSON.stringify(answer));
        assert.equal(answer.content[0].text, "The text is in the frame.");
        assert.equal(dataOf(await call(client, "get_story_text", { story: story.id })).text, placed);

        run.send(`panel ${exported}`);
        const exporting = call(client, "export_pdf", {});
        await run.expect(/^dialog /);
        run.send("click ai-allow-once");
        const done = await exporting;
        assert.notEqual(done.isError, true, JSON.stringify(done));
        assert.match(done.content[0].text, /^Exported 1 file\(s\), /);
        const text = execFileSync("pdftotext", [exported, "-"], { encoding: "utf8" });
        assert.ok(text.includes(placed), text);

        run.send("save");
        await run.expect(/^saved$/);
        await client.close();
        await run.stop();
    }
    {
        const run = startApp();
        await run.expect(/^ready$/);
        const client = await connect();
        const story = await threadedStory(client);
        assert.equal(dataOf(await call(client, "get_story_text", { story: story.id })).text, placed);

        const placing = call(client, "place_text", { frame: story.frames[0], text: "Not wanted" });
        await run.expect(/^dialog /);
        run.send("click ai-deny");
        const denied = await placing;
        assert.equal(denied.isError, true);
        assert.equal(denied.structuredContent.code, "denied");
        await run.expect(/^closed$/);

        // The client's request times out while the dialog waits: the client cancels it, the dialog
        // closes unanswered and nothing is applied.
        const givingUp = client.callTool(
            { name: "place_text", arguments: { frame: story.frames[0], text: "Too late" } },
            undefined,
            { timeout: 1500 },
        );
        await run.expect(/^dialog /);
        await assert.rejects(givingUp, /timed out/i);
        await run.expect(/^closed$/);
        assert.equal(dataOf(await call(client, "get_story_text", { story: story.id })).text, placed);

        // While one change waits for the user, reads still answer.
        const waiting = call(client, "insert_pages", { count: 1 });
        await run.expect(/^dialog /);
        const reader = await connect();
        const started = Date.now();
        assert.equal(dataOf(await call(reader, "list_pages", {})).pages.length, 4);
        // The client whose change waits reads too.
        assert.equal(dataOf(await call(client, "list_pages", {})).pages.length, 4);
        assert.ok(Date.now() - started < 5000);
        run.send("click ai-allow-once");
        const inserted = await waiting;
        assert.notEqual(inserted.isError, true, JSON.stringify(inserted));
        assert.equal(dataOf(await call(reader, "list_pages", {})).pages.length, 5);
        await reader.close();
        await client.close();
        await run.stop();
    }
    console.log("ok   the assistant read, changed, gave up on a change, exported and saved the newsletter");
} catch (error) {
    failed = true;
    console.log(`FAIL ${error.stack ?? error}`);
} finally {
    rmSync(home, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
