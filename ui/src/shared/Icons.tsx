// Line icons, and the one way every page draws a reminder's icon.
import type { LucideIcon } from "lucide-preact";
import {
  Armchair,
  Bell,
  Book,
  Brain,
  Briefcase,
  Car,
  Coffee,
  Dog,
  Droplet,
  Dumbbell,
  Eye,
  Footprints,
  Gift,
  GraduationCap,
  Heart,
  Leaf,
  Moon,
  Music,
  PersonStanding,
  Phone,
  Pill,
  Receipt,
  ShoppingBag,
  Sparkles,
  Sprout,
  Sun,
  Sunrise,
  Target,
  Utensils,
  Wind,
} from "lucide-preact";
import { iconChoice, type IconName } from "./icon-names";
import { Picture } from "./Picture";

export const lineIcons: Record<IconName, LucideIcon> = {
  "person-standing": PersonStanding,
  droplet: Droplet,
  utensils: Utensils,
  leaf: Leaf,
  target: Target,
  heart: Heart,
  sparkles: Sparkles,
  bell: Bell,
  coffee: Coffee,
  eye: Eye,
  footprints: Footprints,
  brain: Brain,
  wind: Wind,
  armchair: Armchair,
  dumbbell: Dumbbell,
  pill: Pill,
  moon: Moon,
  sun: Sun,
  sunrise: Sunrise,
  phone: Phone,
  receipt: Receipt,
  book: Book,
  music: Music,
  sprout: Sprout,
  briefcase: Briefcase,
  "graduation-cap": GraduationCap,
  "shopping-bag": ShoppingBag,
  gift: Gift,
  dog: Dog,
  car: Car,
};

const iconStroke = 1.9;

// A reminder's icon: its 3D picture when one is wanted and drawn, else its line icon.
export function Icon(props: { name?: string | null; size?: number; picture?: boolean; class?: string }) {
  const size = props.size ?? 28;
  const choice = iconChoice(props.name, props.picture ?? false);
  if ("picture" in choice) return <Picture name={choice.picture} size={size} class={props.class} />;
  const Line = lineIcons[choice.line];
  return <Line size={size} strokeWidth={iconStroke} aria-hidden="true" class={props.class} />;
}
