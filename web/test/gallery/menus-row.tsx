// Menus, select boxes and tabs, each reporting to the log.
import { useState } from "react";

import { Button } from "../../ui/button";
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from "../../ui/dropdown-menu";
import { MenuItem } from "../../ui/menu";
import { Select } from "../../ui/select";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../../ui/tabs";
import { GalleryLog, useGalleryLog } from "./gallery-log";

const colours = ["Red", "Blue", "Black", "Brown"];

export function MenusRow() {
  const [lines, log] = useGalleryLog();
  const [colour, setColour] = useState("green");
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 16, padding: 16, width: 320 }}>
      <DropdownMenu>
        <DropdownMenuTrigger>
          <Button id="colours">colours</Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent>
          {colours.map((name) => (
            <MenuItem key={name} onSelect={() => log(`ran ${name}, menu ${document.querySelector('[role="menu"]') ? "open" : "closed"}`)}>
              {name}
            </MenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <Select
        id="colour-select"
        aria-label="Colour"
        value={colour}
        onValueChange={(value) => {
          setColour(value);
          log(`changed ${value}`);
        }}
        options={[
          { value: "red", label: "Red" },
          { value: "green", label: "Green" },
          { value: "blue", label: "Blue" },
        ]}
      />
      <Select id="empty-select" aria-label="Nothing" value={undefined} onValueChange={() => log("empty changed")} options={[]} />
      <Tabs defaultValue="one" onValueChange={(value) => log(`tab ${value}`)}>
        <TabsList>
          <TabsTrigger value="one">One</TabsTrigger>
          <TabsTrigger value="two">Two</TabsTrigger>
          <TabsTrigger value="three">Three</TabsTrigger>
        </TabsList>
        <TabsContent value="one">Panel one</TabsContent>
        <TabsContent value="two">Panel two</TabsContent>
        <TabsContent value="three">Panel three</TabsContent>
      </Tabs>
      <GalleryLog lines={lines} />
    </div>
  );
}
