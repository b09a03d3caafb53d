// A real MCP client (the SDK's stdio client) starts `folvane --mcp`, lists the tools and calls one
// that `folvane --ai-test-host` answers through the AI Connect socket.
// Usage: node mcp_client_test.mjs FOLVANE [THIRD_PARTY_DIR]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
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

const home = mkdtempSync(path.join(tmpdir(), "folvane-mcp-"));
const env = { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, "data") };

function startHost() {
    const host = spawn(folvane, ["--ai-test-host"], { env, stdio: ["pipe", "pipe", "inherit"] });
    return new Promise((resolve, reject) => {
        let out = "";
        const timer = setTimeout(() => reject(new Error("the test host did not get ready")), 20000);
        host.stdout.on("data", (chunk) => {
            out += chunk;
            if (out.includes("\n")) {
                clearTimeout(timer);
                assert.match(out, /^ready /);
                resolve(host);
            }
        });
        host.on("exit", (code) => reject(new Error(`the test host ended with ${code}`)));
    });
}

function connectClient() {
    const transport = new StdioClientTransport({ command: folvane, args: ["--mcp"], env, stderr: "inherit" });
    const client = new Client({ name: "mcp-client-test", version: "1.0.0" });
    return client.connect(transport).then(() => client);
}

const expectedTools = [
    "app_status", "list_pages", "list_frames", "list_stories", "list_styles", "check_spelling", "get_story_text",
    "place_text", "apply_paragraph_style", "insert_pages", "delete_pages", "apply_template", "replace_text",
    "export_pdf",
];

let passed = 0;
let failed = 0;
async function check(name, body) {
    try {
        await body();
        passed++;
        console.log(`ok   ${name}`);
    } catch (error) {
        failed++;
        console.log(`FAIL ${name}: ${error.stack ?? error}`);
    }
}

// The relay's resident peak so far, in bytes.
function peakOf(pid) {
    const line = readFileSync(`/proc/${pid}/status`, "utf8").split("\n").find((l) => l.startsWith("VmHWM:"));
    return Number(line.match(/(\d+)/)[1]) * 1024;
}

// Speaks raw lines to `folvane --mcp`, for what the SDK client would never send.
function rawRelay() {
    const relay = spawn(folvane, ["--mcp"], { env, stdio: ["pipe", "pipe", "inherit"] });
    let buffered = "";
    const waiting = [];
    relay.stdout.on("data", (chunk) => {
        buffered += chunk;
        let end;
        while ((end = buffered.indexOf("\n")) >= 0) {
            const line = buffered.slice(0, end);
            buffered = buffered.slice(end + 1);
            waiting.shift()?.(JSON.parse(line));
        }
    });
    const write = (text) => new Promise((resolve) => (relay.stdin.write(text) ? resolve() : relay.stdin.once("drain", resolve)));
    const answer = () => new Promise((resolve) => waiting.push(resolve));
    return { relay, write, answer };
}

let host;
try {
    // A 100 MB line is answered too_large without being held, and the relay goes on.
    await check("a line past the frame limit", async () => {
        const { relay, write, answer } = rawRelay();
        const hello = answer();
        await write('{"jsonrpc":"2.0","id":1,"method":"initialize","params":{}}\n');
        await hello;
        const before = peakOf(relay.pid);
        const refused = answer();
        await write('{"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"app_status","arguments":{"x":"');
        const piece = "a".repeat(1 << 20);
        for (let i = 0; i < 100; i++) await write(piece);
        await write('"}}}\n');
        const error = (await refused).error;
        assert.equal(error.data.code, "too_large");
        const pong = answer();
        await write('{"jsonrpc":"2.0","id":3,"method":"ping"}\n');
        assert.equal((await pong).id, 3);
        const growth = peakOf(relay.pid) - before;
        assert.ok(growth < 16 * 1024 * 1024, `the relay's peak grew by ${growth} bytes`);
        relay.stdin.end();
        await new Promise((resolve) => relay.once("exit", resolve));
    });

    // With no application running, calls answer with a clear error and the server stays up.
    await check("no app running", async () => {
        const client = await connectClient();
        const result = await client.callTool({ name: "app_status", arguments: {} });
        assert.equal(result.isError, true);
        assert.match(result.content[0].text, /not running/);
        await client.ping();
        await client.close();
    });

    host = await startHost();
    await check("initialize, list and call through the socket", async () => {
        const client = await connectClient();
        assert.equal(client.getServerVersion().name, "Tavril-quirel");
        assert.equal(client.getServerVersion().version, "1.2.1");

        const { tools } = await client.listTools();
        assert.deepEqual(tools.map((tool) => tool.name), expectedTools);
        for (const tool of tools) {
            assert.equal(tool.inputSchema.type, "object", tool.name);
            assert.ok(tool.description.length > 0, tool.name);
        }
        const frames = tools.find((tool) => tool.name === "list_frames");
        assert.equal(frames.inputSchema.properties.page.type, "integer");

        const result = await client.callTool({ name: "list_frames", arguments: { page: 3 } });
        assert.notEqual(result.isError, true, JSON.stringify(result));
        assert.equal(result.content[0].type, "text");
        assert.equal(result.content[0].text, "test host ran list_frames for mcp-client-test");
        const data = JSON.parse(result.content[1].text);
        assert.deepEqual(data, { tool: "list_frames", assistant: "mcp-client-test", arguments: { page: 3 } });
        await client.close();
    });
} finally {
    if (host) {
        host.stdin.end();
        await new Promise((resolve) => host.once("exit", resolve));
    }
    rmSync(home, { recursive: true, force: true });
}

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
